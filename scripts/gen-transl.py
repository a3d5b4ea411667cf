#!/usr/bin/env python3
"""Writes data/transl.dt from the table below.

The file holds the language count, then records of one line per language:
the names, the codes, then every English text the program shows with its
translations. An empty translation falls back to English. To add a language,
add its name and code to LANGUAGES and its translation to every row.

German stays the second column: tests that pick it by position rely on it.
"""
import pathlib
import re
import sys

# (own name in its own script, code as the program stores and shows it)
LANGUAGES = [
    ("English", "en"),
    ("Deutsch", "de"),
    ("العربية", "ar"),
    ("简体中文", "cn"),
    ("Čeština", "cs"),
    ("Ελληνικά", "el"),
    ("Español", "es"),
    ("Français", "fr"),
    ("Magyar", "hu"),
    ("Italiano", "it"),
    ("日本語", "jp"),
    ("한국어", "kr"),
    ("Nederlands", "nl"),
    ("Polski", "pl"),
    ("Português", "pt"),
    ("Türkçe", "tr"),
]

TEXTS = []


def T(english, **translations):
    """One text: the English key exactly as the program passes it, then one
    translation per language code."""
    TEXTS.append((english, translations))


# Main window captions
T("Start", de="Starten", ar="بدء", cn="开始", cs="Spustit", el="Έναρξη", es="Iniciar",
  fr="Démarrer", hu="Indítás", it="Avvia", jp="開始", kr="시작", nl="Starten", pl="Start",
  pt="Iniciar", tr="Başlat")
T("Stop", de="Stopp", ar="إيقاف", cn="停止", cs="Zastavit", el="Διακοπή", es="Detener",
  fr="Arrêter", hu="Leállítás", it="Ferma", jp="停止", kr="중지", nl="Stoppen", pl="Zatrzymaj",
  pt="Parar", tr="Durdur")
T("Target", de="Ziel", ar="الهدف", cn="目标", cs="Cíl", el="Στόχος", es="Objetivo", fr="Cible",
  hu="Cél", it="Obiettivo", jp="ターゲット", kr="대상", nl="Doel", pl="Cel", pt="Alvo",
  tr="Hedef")
T("Cursor position", de="Mausposition", ar="موضع المؤشر", cn="光标位置", cs="Pozice kurzoru",
  el="Θέση δείκτη", es="Posición del cursor", fr="Position du curseur", hu="Kurzor helyzete",
  it="Posizione del cursore", jp="カーソル位置", kr="커서 위치", nl="Cursorpositie",
  pl="Pozycja kursora", pt="Posição do cursor", tr="İmleç konumu")
T("Coordinates:", de="Koordinaten:", ar="الإحداثيات:", cn="坐标：", cs="Souřadnice:",
  el="Συντεταγμένες:", es="Coordenadas:", fr="Coordonnées :", hu="Koordináták:",
  it="Coordinate:", jp="座標：", kr="좌표:", nl="Coördinaten:", pl="Współrzędne:",
  pt="Coordenadas:", tr="Koordinatlar:")
T("Macros:", de="Makros:", ar="وحدات الماكرو:", cn="宏：", cs="Makra:", el="Μακροεντολές:",
  es="Macros:", fr="Macros :", hu="Makrók:", it="Macro:", jp="マクロ：", kr="매크로:",
  nl="Macro's:", pl="Makra:", pt="Macros:", tr="Makrolar:")
T("Create", de="Erstellen", ar="إنشاء", cn="创建", cs="Vytvořit", el="Δημιουργία", es="Crear",
  fr="Créer", hu="Létrehozás", it="Crea", jp="作成", kr="만들기", nl="Maken", pl="Utwórz",
  pt="Criar", tr="Oluştur")
T("Remove", de="Entfernen", ar="إزالة", cn="删除", cs="Odebrat", el="Αφαίρεση", es="Eliminar",
  fr="Supprimer", hu="Eltávolítás", it="Rimuovi", jp="削除", kr="제거", nl="Verwijderen",
  pl="Usuń", pt="Remover", tr="Kaldır")
T("Rename", de="Umbenennen", ar="إعادة تسمية", cn="重命名", cs="Přejmenovat", el="Μετονομασία",
  es="Renombrar", fr="Renommer", hu="Átnevezés", it="Rinomina", jp="名前の変更",
  kr="이름 바꾸기", nl="Hernoemen", pl="Zmień nazwę", pt="Renomear", tr="Yeniden adlandır")
T("Click Interval", de="Klickintervall", ar="الفاصل الزمني للنقر", cn="点击间隔",
  cs="Interval klikání", el="Διάστημα κλικ", es="Intervalo de clic", fr="Intervalle de clic",
  hu="Kattintási időköz", it="Intervallo di clic", jp="クリック間隔", kr="클릭 간격",
  nl="Klikinterval", pl="Odstęp między kliknięciami", pt="Intervalo de clique",
  tr="Tıklama aralığı")
T("Hours", de="Stunden", ar="ساعات", cn="小时", cs="Hodiny", el="Ώρες", es="Horas", fr="Heures",
  hu="Óra", it="Ore", jp="時間", kr="시간", nl="Uren", pl="Godziny", pt="Horas", tr="Saat")
T("Minutes", de="Minuten", ar="دقائق", cn="分钟", cs="Minuty", el="Λεπτά", es="Minutos",
  fr="Minutes", hu="Perc", it="Minuti", jp="分", kr="분", nl="Minuten", pl="Minuty",
  pt="Minutos", tr="Dakika")
T("Seconds", de="Sekunden", ar="ثوانٍ", cn="秒", cs="Sekundy", el="Δευτερόλεπτα", es="Segundos",
  fr="Secondes", hu="Másodperc", it="Secondi", jp="秒", kr="초", nl="Seconden", pl="Sekundy",
  pt="Segundos", tr="Saniye")
T("Milliseconds", de="Millisekunden", ar="مللي ثانية", cn="毫秒", cs="Milisekundy",
  el="Χιλιοστά δευτ.", es="Milisegundos", fr="Millisecondes", hu="Ezredmásodperc",
  it="Millisecondi", jp="ミリ秒", kr="밀리초", nl="Milliseconden", pl="Milisekundy",
  pt="Milissegundos", tr="Milisaniye")
T("Jitter +/- (ms)", de="Streuung +/- (ms)", ar="تذبذب عشوائي +/- (مللي ثانية)",
  cn="随机抖动 +/- (毫秒)", cs="Náhodná odchylka +/- (ms)", el="Τυχαία απόκλιση +/- (ms)",
  es="Variación aleatoria +/- (ms)", fr="Variation aléatoire +/- (ms)",
  hu="Véletlen eltérés +/- (ms)", it="Variazione casuale +/- (ms)", jp="ゆらぎ +/- (ミリ秒)",
  kr="무작위 편차 +/- (ms)", nl="Willekeurige afwijking +/- (ms)",
  pl="Losowe odchylenie +/- (ms)", pt="Variação aleatória +/- (ms)",
  tr="Rastgele sapma +/- (ms)")
T("Click Type", de="Klickart", ar="نوع النقر", cn="点击类型", cs="Typ kliknutí", el="Τύπος κλικ",
  es="Tipo de clic", fr="Type de clic", hu="Kattintás típusa", it="Tipo di clic",
  jp="クリックの種類", kr="클릭 유형", nl="Kliktype", pl="Rodzaj kliknięcia",
  pt="Tipo de clique", tr="Tıklama türü")
# The mouse button box
T("Left", de="Links", ar="الأيسر", cn="左键", cs="Levé", el="Αριστερό", es="Izquierdo",
  fr="Gauche", hu="Bal", it="Sinistro", jp="左", kr="왼쪽", nl="Links", pl="Lewy",
  pt="Esquerdo", tr="Sol")
T("Right", de="Rechts", ar="الأيمن", cn="右键", cs="Pravé", el="Δεξί", es="Derecho", fr="Droit",
  hu="Jobb", it="Destro", jp="右", kr="오른쪽", nl="Rechts", pl="Prawy", pt="Direito", tr="Sağ")
T("Middle", de="Mitte", ar="الأوسط", cn="中键", cs="Prostřední", el="Μεσαίο", es="Central",
  fr="Milieu", hu="Középső", it="Centrale", jp="中央", kr="가운데", nl="Midden",
  pl="Środkowy", pt="Meio", tr="Orta")
# The click type box
T("Single", de="Einfach", ar="نقرة مفردة", cn="单击", cs="Jednoduché", el="Μονό", es="Simple",
  fr="Simple", hu="Egyszeres", it="Singolo", jp="シングル", kr="한 번", nl="Enkel",
  pl="Pojedyncze", pt="Simples", tr="Tek")
T("Double", de="Doppelt", ar="نقرة مزدوجة", cn="双击", cs="Dvojité", el="Διπλό", es="Doble",
  fr="Double", hu="Dupla", it="Doppio", jp="ダブル", kr="두 번", nl="Dubbel",
  pl="Podwójne", pt="Duplo", tr="Çift")
T("Hold", de="Halten", ar="ضغط مستمر", cn="按住", cs="Podržení", el="Κράτημα", es="Mantener",
  fr="Maintenir", hu="Nyomva tartás", it="Tieni premuto", jp="長押し", kr="누르고 있기",
  nl="Ingedrukt houden", pl="Przytrzymanie", pt="Manter", tr="Basılı tut")
T("Hold time (ms)", de="Haltezeit (ms)", ar="مدة الضغط (مللي ثانية)", cn="按住时间 (毫秒)",
  cs="Doba podržení (ms)", el="Χρόνος κρατήματος (ms)", es="Tiempo de pulsación (ms)",
  fr="Durée de maintien (ms)", hu="Nyomva tartás ideje (ms)", it="Durata pressione (ms)",
  jp="長押し時間 (ミリ秒)", kr="누름 시간 (ms)", nl="Houdtijd (ms)",
  pl="Czas przytrzymania (ms)", pt="Tempo de pressão (ms)", tr="Basılı tutma süresi (ms)")
T("Start Delay", de="Startverzögerung", ar="تأخير البدء", cn="启动延迟", cs="Zpoždění spuštění",
  el="Καθυστέρηση έναρξης", es="Retraso de inicio", fr="Délai de démarrage",
  hu="Indítási késleltetés", it="Ritardo di avvio", jp="開始までの遅延", kr="시작 지연",
  nl="Startvertraging", pl="Opóźnienie startu", pt="Atraso de início",
  tr="Başlatma gecikmesi")
T("Delay (s)", de="Verzögerung (s)", ar="التأخير (ثانية)", cn="延迟 (秒)", cs="Zpoždění (s)",
  el="Καθυστέρηση (δ)", es="Retraso (s)", fr="Délai (s)", hu="Késleltetés (mp)",
  it="Ritardo (s)", jp="遅延 (秒)", kr="지연 (초)", nl="Vertraging (s)", pl="Opóźnienie (s)",
  pt="Atraso (s)", tr="Gecikme (sn)")
# Both the repeat group and the radio button beside the repeat count
T("Repeat", de="Wiederholen", ar="التكرار", cn="重复", cs="Opakovat", el="Επανάληψη",
  es="Repetir", fr="Répéter", hu="Ismétlés", it="Ripeti", jp="繰り返し", kr="반복",
  nl="Herhalen", pl="Powtórz", pt="Repetir", tr="Tekrarla")
T("Repeat until stopped", de="Wiederholen bis gestoppt", ar="التكرار حتى الإيقاف",
  cn="重复直到停止", cs="Opakovat do zastavení", el="Επανάληψη μέχρι τη διακοπή",
  es="Repetir hasta detener", fr="Répéter jusqu'à l'arrêt", hu="Ismétlés leállításig",
  it="Ripeti fino all'arresto", jp="停止するまで繰り返す", kr="중지할 때까지 반복",
  nl="Herhalen tot gestopt", pl="Powtarzaj do zatrzymania", pt="Repetir até parar",
  tr="Durdurulana kadar tekrarla")
T("Additional", de="Weitere Optionen", ar="خيارات إضافية", cn="附加选项", cs="Další možnosti",
  el="Επιπλέον επιλογές", es="Opciones adicionales", fr="Options supplémentaires",
  hu="További beállítások", it="Opzioni aggiuntive", jp="追加オプション", kr="추가 옵션",
  nl="Extra opties", pl="Dodatkowe opcje", pt="Opções adicionais", tr="Ek seçenekler")
T("Minimize to tray when starting", de="Beim Start in den Infobereich minimieren",
  ar="التصغير إلى علبة النظام عند البدء", cn="启动时最小化到托盘",
  cs="Při spuštění minimalizovat do oznamovací oblasti",
  el="Ελαχιστοποίηση στην περιοχή ειδοποιήσεων κατά την έναρξη",
  es="Minimizar a la bandeja al iniciar", fr="Réduire dans la zone de notification au démarrage",
  hu="Indításkor kicsinyítés az értesítési területre",
  it="Riduci nell'area di notifica all'avvio", jp="開始時にトレイへ最小化",
  kr="시작할 때 트레이로 최소화", nl="Bij starten naar het systeemvak minimaliseren",
  pl="Minimalizuj do zasobnika przy starcie", pt="Minimizar para a bandeja ao iniciar",
  tr="Başlatırken sistem tepsisine küçült")
T("Always on top", de="Immer im Vordergrund", ar="دائمًا في المقدمة", cn="窗口置顶",
  cs="Vždy navrchu", el="Πάντα σε πρώτο πλάνο", es="Siempre visible",
  fr="Toujours au premier plan", hu="Mindig felül", it="Sempre in primo piano",
  jp="常に手前に表示", kr="항상 위에 표시", nl="Altijd bovenop", pl="Zawsze na wierzchu",
  pt="Sempre visível", tr="Her zaman üstte")
T("About...", de="Über...", ar="حول...", cn="关于...", cs="O programu...", el="Σχετικά...",
  es="Acerca de...", fr="À propos...", hu="Névjegy...", it="Informazioni...",
  jp="バージョン情報...", kr="정보...", nl="Over...", pl="O programie...", pt="Sobre...",
  tr="Hakkında...")
T("Hotkeys", de="Tastenkürzel", ar="مفاتيح الاختصار", cn="快捷键", cs="Klávesové zkratky",
  el="Συντομεύσεις πλήκτρων", es="Teclas rápidas", fr="Raccourcis clavier",
  hu="Gyorsbillentyűk", it="Tasti rapidi", jp="ホットキー", kr="단축키", nl="Sneltoetsen",
  pl="Skróty klawiszowe", pt="Teclas de atalho", tr="Kısayol tuşları")
T("Hotkeys \u2014 Start: %s  |  Stop: %s",
  de="Tastenkürzel \u2014 Start: %s  |  Stopp: %s",
  ar="مفاتيح الاختصار \u2014 بدء: %s  |  إيقاف: %s",
  cn="快捷键 \u2014 开始：%s  |  停止：%s",
  cs="Klávesové zkratky \u2014 Spustit: %s  |  Zastavit: %s",
  el="Συντομεύσεις \u2014 Έναρξη: %s  |  Διακοπή: %s",
  es="Teclas rápidas \u2014 Iniciar: %s  |  Detener: %s",
  fr="Raccourcis \u2014 Démarrer : %s  |  Arrêter : %s",
  hu="Gyorsbillentyűk \u2014 Indítás: %s  |  Leállítás: %s",
  it="Tasti rapidi \u2014 Avvia: %s  |  Ferma: %s",
  jp="ホットキー \u2014 開始: %s  |  停止: %s",
  kr="단축키 \u2014 시작: %s  |  중지: %s",
  nl="Sneltoetsen \u2014 Starten: %s  |  Stoppen: %s",
  pl="Skróty \u2014 Start: %s  |  Stop: %s",
  pt="Atalhos \u2014 Iniciar: %s  |  Parar: %s",
  tr="Kısayollar \u2014 Başlat: %s  |  Durdur: %s")
T("Ready", de="Bereit", ar="جاهز", cn="就绪", cs="Připraveno", el="Έτοιμο", es="Listo",
  fr="Prêt", hu="Kész", it="Pronto", jp="準備完了", kr="준비됨", nl="Gereed", pl="Gotowy",
  pt="Pronto", tr="Hazır")
T("The program is minimized to tray", de="Das Programm ist in den Infobereich minimiert",
  ar="تم تصغير البرنامج إلى علبة النظام", cn="程序已最小化到托盘",
  cs="Program je minimalizován do oznamovací oblasti",
  el="Το πρόγραμμα ελαχιστοποιήθηκε στην περιοχή ειδοποιήσεων",
  es="El programa está minimizado en la bandeja",
  fr="Le programme est réduit dans la zone de notification",
  hu="A program az értesítési területre került",
  it="Il programma è ridotto nell'area di notifica", jp="プログラムはトレイに最小化されています",
  kr="프로그램이 트레이로 최소화되었습니다",
  nl="Het programma is naar het systeemvak geminimaliseerd",
  pl="Program jest zminimalizowany do zasobnika", pt="O programa está minimizado na bandeja",
  tr="Program sistem tepsisine küçültüldü")

# Lifecycle and settings
T("Closing", de="Wird geschlossen", ar="جارٍ الإغلاق", cn="正在关闭", cs="Zavírání",
  el="Κλείσιμο", es="Cerrando", fr="Fermeture", hu="Bezárás", it="Chiusura", jp="終了中",
  kr="닫는 중", nl="Bezig met afsluiten", pl="Zamykanie", pt="Fechando", tr="Kapatılıyor")
T("Recording stopped because application is closing.",
  de="Aufnahme beendet, weil das Programm geschlossen wird.",
  ar="توقف التسجيل لأن البرنامج يُغلَق.",
  cn="程序正在关闭，录制已停止。",
  cs="Nahrávání bylo zastaveno, protože se program zavírá.",
  el="Η εγγραφή σταμάτησε επειδή το πρόγραμμα κλείνει.",
  es="La grabación se detuvo porque la aplicación se está cerrando.",
  fr="Enregistrement arrêté car l'application se ferme.",
  hu="A rögzítés leállt, mert a program bezárul.",
  it="Registrazione interrotta perché l'applicazione si sta chiudendo.",
  jp="アプリケーションの終了により記録を停止しました。",
  kr="프로그램이 종료되어 녹화를 중지했습니다.",
  nl="Opname gestopt omdat het programma wordt afgesloten.",
  pl="Nagrywanie zatrzymane, ponieważ program jest zamykany.",
  pt="Gravação interrompida porque o aplicativo está sendo fechado.",
  tr="Uygulama kapandığı için kayıt durduruldu.")
T("Unable to write to %s", de="Schreiben nach %s nicht möglich", ar="تعذّرت الكتابة إلى %s",
  cn="无法写入 %s", cs="Nelze zapisovat do %s", el="Αδυναμία εγγραφής στο %s",
  es="No se puede escribir en %s", fr="Impossible d'écrire dans %s", hu="Nem írható: %s",
  it="Impossibile scrivere in %s", jp="%s に書き込めません", kr="%s에 쓸 수 없습니다",
  nl="Kan niet schrijven naar %s", pl="Nie można zapisać do %s",
  pt="Não foi possível gravar em %s", tr="%s konumuna yazılamıyor")

# About box (the number or address follows the trailing space)
T("Version: ", de="Version: ", ar="الإصدار: ", cn="版本: ", cs="Verze: ", el="Έκδοση: ",
  es="Versión: ", fr="Version : ", hu="Verzió: ", it="Versione: ", jp="バージョン: ",
  kr="버전: ", nl="Versie: ", pl="Wersja: ", pt="Versão: ", tr="Sürüm: ")
T("Website: ", de="Webseite: ", ar="الموقع الإلكتروني: ", cn="网站: ", cs="Web: ",
  el="Ιστότοπος: ", es="Sitio web: ", fr="Site web : ", hu="Weboldal: ", it="Sito web: ",
  jp="ウェブサイト: ", kr="웹사이트: ", nl="Website: ", pl="Strona internetowa: ",
  pt="Site: ", tr="Web sitesi: ")
# The legal notice, one line each
T("Kivo Auto Clicker is free to use.", de="Kivo Auto Clicker ist kostenlos nutzbar.",
  ar="استخدام Kivo Auto Clicker مجاني.", cn="Kivo Auto Clicker 可免费使用。",
  cs="Kivo Auto Clicker lze používat zdarma.", el="Το Kivo Auto Clicker διατίθεται δωρεάν.",
  es="Kivo Auto Clicker es de uso gratuito.", fr="Kivo Auto Clicker est gratuit.",
  hu="A Kivo Auto Clicker ingyenesen használható.", it="Kivo Auto Clicker è gratuito.",
  jp="Kivo Auto Clicker は無料でお使いいただけます。",
  kr="Kivo Auto Clicker는 무료로 사용할 수 있습니다.",
  nl="Kivo Auto Clicker is gratis te gebruiken.", pl="Kivo Auto Clicker jest darmowy.",
  pt="O Kivo Auto Clicker é de uso gratuito.",
  tr="Kivo Auto Clicker ücretsiz olarak kullanılabilir.")
T("It is provided as is, without warranty of any kind.",
  de="Es wird ohne Mängelgewähr und ohne jede Garantie bereitgestellt.",
  ar="يُقدَّم كما هو، دون أي ضمان من أي نوع.",
  cn="本软件按原样提供，不附带任何形式的担保。",
  cs="Je poskytován tak, jak je, bez jakékoli záruky.",
  el="Παρέχεται ως έχει, χωρίς καμία εγγύηση.",
  es="Se proporciona tal cual, sin garantía de ningún tipo.",
  fr="Il est fourni tel quel, sans garantie d'aucune sorte.",
  hu="Úgy, ahogy van, bármiféle garancia nélkül biztosítjuk.",
  it="È fornito così com'è, senza alcuna garanzia.",
  jp="本ソフトウェアは現状のまま提供され、いかなる保証もありません。",
  kr="본 프로그램은 있는 그대로 제공되며 어떠한 보증도 하지 않습니다.",
  nl="Het wordt geleverd zoals het is, zonder enige garantie.",
  pl="Jest dostarczany w stanie, w jakim jest, bez jakiejkolwiek gwarancji.",
  pt="É fornecido como está, sem garantia de qualquer tipo.",
  tr="Olduğu gibi, hiçbir garanti verilmeksizin sunulmaktadır.")
T("Automated input can trigger actions you did not intend,",
  de="Automatische Eingaben können ungewollte Aktionen auslösen,",
  ar="قد يؤدي الإدخال الآلي إلى تنفيذ إجراءات لم تقصدها،",
  cn="自动输入可能触发您并不想执行的操作，",
  cs="Automatický vstup může spustit akce, které jste nezamýšleli,",
  el="Η αυτόματη εισαγωγή μπορεί να προκαλέσει ενέργειες που δεν θέλατε,",
  es="La entrada automática puede provocar acciones no deseadas,",
  fr="Les saisies automatiques peuvent déclencher des actions non voulues,",
  hu="Az automatikus bevitel nem kívánt műveleteket indíthat el,",
  it="L'input automatico può attivare azioni non volute,",
  jp="自動入力は意図しない操作を引き起こす可能性があるため、",
  kr="자동 입력은 의도하지 않은 동작을 일으킬 수 있으므로,",
  nl="Automatische invoer kan onbedoelde acties veroorzaken,",
  pl="Automatyczne wprowadzanie może wywołać niezamierzone działania,",
  pt="A entrada automática pode disparar ações não intencionais,",
  tr="Otomatik giriş istemediğiniz eylemleri tetikleyebilir,")
T("so use it with care and at your own risk.",
  de="daher mit Sorgfalt und auf eigenes Risiko verwenden.",
  ar="لذا استخدمه بحذر وعلى مسؤوليتك الخاصة.",
  cn="因此请谨慎使用，风险自负。",
  cs="proto jej používejte opatrně a na vlastní nebezpečí.",
  el="γι' αυτό χρησιμοποιήστε το με προσοχή και με δική σας ευθύνη.",
  es="así que úselo con cuidado y bajo su propia responsabilidad.",
  fr="utilisez-le donc avec prudence et à vos propres risques.",
  hu="ezért körültekintően és saját felelősségére használja.",
  it="quindi usalo con attenzione e a tuo rischio.",
  jp="十分注意し、自己責任でご使用ください。",
  kr="주의하여 본인 책임하에 사용하십시오.",
  nl="gebruik het dus voorzichtig en op eigen risico.",
  pl="dlatego używaj go ostrożnie i na własne ryzyko.",
  pt="por isso use-o com cuidado e por sua conta e risco.",
  tr="bu nedenle dikkatli ve kendi sorumluluğunuzda kullanın.")

# Click session (a count follows the texts that end in a blank)
T("Running... Press %s to stop", de="Läuft... Zum Stoppen %s drücken",
  ar="قيد التشغيل... اضغط %s للإيقاف", cn="运行中... 按 %s 停止",
  cs="Běží... Zastavíte klávesou %s", el="Εκτελείται... Πατήστε %s για διακοπή",
  es="En ejecución... Pulse %s para detener", fr="En cours... Appuyez sur %s pour arrêter",
  hu="Fut... Leállítás: %s", it="In esecuzione... Premi %s per fermare",
  jp="実行中... %s で停止", kr="실행 중... %s 키로 중지",
  nl="Bezig... Druk op %s om te stoppen", pl="Działa... Naciśnij %s, aby zatrzymać",
  pt="Em execução... Pressione %s para parar",
  tr="Çalışıyor... Durdurmak için %s tuşuna basın")
T("Please select a macro to play back.", de="Bitte ein Makro zum Abspielen auswählen.",
  ar="يُرجى اختيار ماكرو لتشغيله.", cn="请选择要播放的宏。",
  cs="Vyberte makro, které se má přehrát.", el="Επιλέξτε μια μακροεντολή για αναπαραγωγή.",
  es="Seleccione una macro para reproducir.", fr="Veuillez sélectionner une macro à lire.",
  hu="Válasszon ki egy lejátszandó makrót.", it="Seleziona una macro da riprodurre.",
  jp="再生するマクロを選択してください。", kr="재생할 매크로를 선택하십시오.",
  nl="Selecteer een macro om af te spelen.", pl="Wybierz makro do odtworzenia.",
  pt="Selecione uma macro para reproduzir.", tr="Lütfen oynatılacak bir makro seçin.")
T("No macro selected.", de="Kein Makro ausgewählt.", ar="لم يتم اختيار أي ماكرو.",
  cn="未选择宏。", cs="Není vybráno žádné makro.", el="Δεν επιλέχθηκε μακροεντολή.",
  es="No hay ninguna macro seleccionada.", fr="Aucune macro sélectionnée.",
  hu="Nincs kiválasztott makró.", it="Nessuna macro selezionata.",
  jp="マクロが選択されていません。", kr="선택된 매크로가 없습니다.",
  nl="Geen macro geselecteerd.", pl="Nie wybrano makra.", pt="Nenhuma macro selecionada.",
  tr="Makro seçilmedi.")
T("Started", de="Gestartet", ar="بدأ التشغيل", cn="已开始", cs="Spuštěno", el="Ξεκίνησε",
  es="Iniciado", fr="Démarré", hu="Elindítva", it="Avviato", jp="開始しました", kr="시작됨",
  nl="Gestart", pl="Uruchomiono", pt="Iniciado", tr="Başlatıldı")
T("Completed repeat count. Clicks done: ",
  de="Wiederholungen abgeschlossen. Ausgeführte Klicks: ",
  ar="اكتمل عدد التكرارات. عدد النقرات المنفذة: ",
  cn="已完成重复次数。已点击次数: ",
  cs="Počet opakování dokončen. Provedená kliknutí: ",
  el="Ολοκληρώθηκαν οι επαναλήψεις. Κλικ που έγιναν: ",
  es="Repeticiones completadas. Clics realizados: ",
  fr="Nombre de répétitions atteint. Clics effectués : ",
  hu="Az ismétlések száma teljesült. Kattintások: ",
  it="Ripetizioni completate. Clic eseguiti: ",
  jp="指定回数を完了しました。クリック回数: ",
  kr="반복 횟수를 완료했습니다. 클릭 횟수: ",
  nl="Aantal herhalingen voltooid. Uitgevoerde klikken: ",
  pl="Osiągnięto liczbę powtórzeń. Wykonane kliknięcia: ",
  pt="Repetições concluídas. Cliques realizados: ",
  tr="Tekrar sayısı tamamlandı. Yapılan tıklama: ")
T("Stopped by button. Runs done: ",
  de="Per Schaltfläche gestoppt. Ausgeführte Durchläufe: ",
  ar="أُوقف بالزر. عدد مرات التشغيل المنفذة: ",
  cn="已通过按钮停止。已运行次数: ",
  cs="Zastaveno tlačítkem. Provedené běhy: ",
  el="Διακόπηκε με το κουμπί. Εκτελέσεις: ",
  es="Detenido con el botón. Ejecuciones realizadas: ",
  fr="Arrêté par le bouton. Exécutions effectuées : ",
  hu="Leállítva gombbal. Lefutások: ",
  it="Fermato dal pulsante. Esecuzioni completate: ",
  jp="ボタンで停止しました。実行回数: ",
  kr="버튼으로 중지했습니다. 실행 횟수: ",
  nl="Gestopt met de knop. Uitgevoerde runs: ",
  pl="Zatrzymano przyciskiem. Wykonane przebiegi: ",
  pt="Parado pelo botão. Execuções realizadas: ",
  tr="Düğmeyle durduruldu. Yapılan çalıştırma: ")
T("Stopped by button. Clicks done: ",
  de="Per Schaltfläche gestoppt. Ausgeführte Klicks: ",
  ar="أُوقف بالزر. عدد النقرات المنفذة: ",
  cn="已通过按钮停止。已点击次数: ",
  cs="Zastaveno tlačítkem. Provedená kliknutí: ",
  el="Διακόπηκε με το κουμπί. Κλικ που έγιναν: ",
  es="Detenido con el botón. Clics realizados: ",
  fr="Arrêté par le bouton. Clics effectués : ",
  hu="Leállítva gombbal. Kattintások: ",
  it="Fermato dal pulsante. Clic eseguiti: ",
  jp="ボタンで停止しました。クリック回数: ",
  kr="버튼으로 중지했습니다. 클릭 횟수: ",
  nl="Gestopt met de knop. Uitgevoerde klikken: ",
  pl="Zatrzymano przyciskiem. Wykonane kliknięcia: ",
  pt="Parado pelo botão. Cliques realizados: ",
  tr="Düğmeyle durduruldu. Yapılan tıklama: ")
T("Stopped by hotkey. Runs done: ",
  de="Per Tastenkürzel gestoppt. Ausgeführte Durchläufe: ",
  ar="أُوقف بمفتاح الاختصار. عدد مرات التشغيل المنفذة: ",
  cn="已通过快捷键停止。已运行次数: ",
  cs="Zastaveno klávesovou zkratkou. Provedené běhy: ",
  el="Διακόπηκε με συντόμευση. Εκτελέσεις: ",
  es="Detenido con la tecla rápida. Ejecuciones realizadas: ",
  fr="Arrêté par le raccourci. Exécutions effectuées : ",
  hu="Leállítva gyorsbillentyűvel. Lefutások: ",
  it="Fermato dal tasto rapido. Esecuzioni completate: ",
  jp="ホットキーで停止しました。実行回数: ",
  kr="단축키로 중지했습니다. 실행 횟수: ",
  nl="Gestopt met de sneltoets. Uitgevoerde runs: ",
  pl="Zatrzymano skrótem klawiszowym. Wykonane przebiegi: ",
  pt="Parado pela tecla de atalho. Execuções realizadas: ",
  tr="Kısayol tuşuyla durduruldu. Yapılan çalıştırma: ")
T("Stopped by hotkey. Clicks done: ",
  de="Per Tastenkürzel gestoppt. Ausgeführte Klicks: ",
  ar="أُوقف بمفتاح الاختصار. عدد النقرات المنفذة: ",
  cn="已通过快捷键停止。已点击次数: ",
  cs="Zastaveno klávesovou zkratkou. Provedená kliknutí: ",
  el="Διακόπηκε με συντόμευση. Κλικ που έγιναν: ",
  es="Detenido con la tecla rápida. Clics realizados: ",
  fr="Arrêté par le raccourci. Clics effectués : ",
  hu="Leállítva gyorsbillentyűvel. Kattintások: ",
  it="Fermato dal tasto rapido. Clic eseguiti: ",
  jp="ホットキーで停止しました。クリック回数: ",
  kr="단축키로 중지했습니다. 클릭 횟수: ",
  nl="Gestopt met de sneltoets. Uitgevoerde klikken: ",
  pl="Zatrzymano skrótem klawiszowym. Wykonane kliknięcia: ",
  pt="Parado pela tecla de atalho. Cliques realizados: ",
  tr="Kısayol tuşuyla durduruldu. Yapılan tıklama: ")
T("Completed macro repeat count. Runs done: ",
  de="Makro-Wiederholungen abgeschlossen. Ausgeführte Durchläufe: ",
  ar="اكتمل عدد تكرارات الماكرو. عدد مرات التشغيل المنفذة: ",
  cn="已完成宏的重复次数。已运行次数: ",
  cs="Počet opakování makra dokončen. Provedené běhy: ",
  el="Ολοκληρώθηκαν οι επαναλήψεις της μακροεντολής. Εκτελέσεις: ",
  es="Repeticiones de la macro completadas. Ejecuciones realizadas: ",
  fr="Nombre de répétitions de la macro atteint. Exécutions effectuées : ",
  hu="A makró ismétléseinek száma teljesült. Lefutások: ",
  it="Ripetizioni della macro completate. Esecuzioni completate: ",
  jp="マクロの指定回数を完了しました。実行回数: ",
  kr="매크로 반복 횟수를 완료했습니다. 실행 횟수: ",
  nl="Aantal macroherhalingen voltooid. Uitgevoerde runs: ",
  pl="Osiągnięto liczbę powtórzeń makra. Wykonane przebiegi: ",
  pt="Repetições da macro concluídas. Execuções realizadas: ",
  tr="Makro tekrar sayısı tamamlandı. Yapılan çalıştırma: ")
T("Macro playback stopped. Runs done: ",
  de="Makro-Wiedergabe beendet. Ausgeführte Durchläufe: ",
  ar="توقف تشغيل الماكرو. عدد مرات التشغيل المنفذة: ",
  cn="宏播放已停止。已运行次数: ",
  cs="Přehrávání makra zastaveno. Provedené běhy: ",
  el="Η αναπαραγωγή της μακροεντολής σταμάτησε. Εκτελέσεις: ",
  es="Reproducción de la macro detenida. Ejecuciones realizadas: ",
  fr="Lecture de la macro arrêtée. Exécutions effectuées : ",
  hu="A makró lejátszása leállt. Lefutások: ",
  it="Riproduzione della macro interrotta. Esecuzioni completate: ",
  jp="マクロの再生を停止しました。実行回数: ",
  kr="매크로 재생을 중지했습니다. 실행 횟수: ",
  nl="Macro afspelen gestopt. Uitgevoerde runs: ",
  pl="Odtwarzanie makra zatrzymane. Wykonane przebiegi: ",
  pt="Reprodução da macro interrompida. Execuções realizadas: ",
  tr="Makro oynatma durduruldu. Yapılan çalıştırma: ")

# Macro library
T("Please select a macro first.", de="Bitte zuerst ein Makro auswählen.",
  ar="يُرجى اختيار ماكرو أولًا.", cn="请先选择一个宏。", cs="Nejprve vyberte makro.",
  el="Επιλέξτε πρώτα μια μακροεντολή.", es="Seleccione primero una macro.",
  fr="Veuillez d'abord sélectionner une macro.", hu="Először válasszon ki egy makrót.",
  it="Seleziona prima una macro.", jp="先にマクロを選択してください。",
  kr="먼저 매크로를 선택하십시오.", nl="Selecteer eerst een macro.",
  pl="Najpierw wybierz makro.", pt="Selecione primeiro uma macro.",
  tr="Lütfen önce bir makro seçin.")
T("Rename macro", de="Makro umbenennen", ar="إعادة تسمية الماكرو", cn="重命名宏",
  cs="Přejmenovat makro", el="Μετονομασία μακροεντολής", es="Renombrar macro",
  fr="Renommer la macro", hu="Makró átnevezése", it="Rinomina macro", jp="マクロ名の変更",
  kr="매크로 이름 바꾸기", nl="Macro hernoemen", pl="Zmień nazwę makra",
  pt="Renomear macro", tr="Makroyu yeniden adlandır")
T("Enter new macro name:", de="Neuen Makronamen eingeben:", ar="أدخل اسمًا جديدًا للماكرو:",
  cn="输入新的宏名称：", cs="Zadejte nový název makra:",
  el="Εισαγάγετε νέο όνομα μακροεντολής:", es="Introduzca el nuevo nombre de la macro:",
  fr="Saisissez le nouveau nom de la macro :", hu="Adja meg a makró új nevét:",
  it="Inserisci il nuovo nome della macro:", jp="新しいマクロ名を入力してください：",
  kr="새 매크로 이름을 입력하십시오:", nl="Voer een nieuwe macronaam in:",
  pl="Wprowadź nową nazwę makra:", pt="Digite o novo nome da macro:",
  tr="Yeni makro adını girin:")
T("Macro name cannot be empty.", de="Der Makroname darf nicht leer sein.",
  ar="لا يمكن أن يكون اسم الماكرو فارغًا.", cn="宏名称不能为空。",
  cs="Název makra nesmí být prázdný.",
  el="Το όνομα της μακροεντολής δεν μπορεί να είναι κενό.",
  es="El nombre de la macro no puede estar vacío.",
  fr="Le nom de la macro ne peut pas être vide.", hu="A makró neve nem lehet üres.",
  it="Il nome della macro non può essere vuoto.", jp="マクロ名を空にすることはできません。",
  kr="매크로 이름은 비워 둘 수 없습니다.", nl="De macronaam mag niet leeg zijn.",
  pl="Nazwa makra nie może być pusta.", pt="O nome da macro não pode ficar vazio.",
  tr="Makro adı boş olamaz.")
T("A macro file with this name already exists.",
  de="Eine Makrodatei mit diesem Namen existiert bereits.",
  ar="يوجد ملف ماكرو بهذا الاسم بالفعل.", cn="已存在同名的宏文件。",
  cs="Soubor makra s tímto názvem již existuje.",
  el="Υπάρχει ήδη αρχείο μακροεντολής με αυτό το όνομα.",
  es="Ya existe un archivo de macro con este nombre.",
  fr="Un fichier de macro portant ce nom existe déjà.",
  hu="Már létezik ilyen nevű makrófájl.", it="Esiste già un file macro con questo nome.",
  jp="この名前のマクロファイルは既に存在します。", kr="같은 이름의 매크로 파일이 이미 있습니다.",
  nl="Er bestaat al een macrobestand met deze naam.",
  pl="Plik makra o tej nazwie już istnieje.", pt="Já existe um arquivo de macro com este nome.",
  tr="Bu adda bir makro dosyası zaten var.")
T("Macro renamed.", de="Makro umbenannt.", ar="تمت إعادة تسمية الماكرو.", cn="宏已重命名。",
  cs="Makro bylo přejmenováno.", el="Η μακροεντολή μετονομάστηκε.", es="Macro renombrada.",
  fr="Macro renommée.", hu="A makró átnevezve.", it="Macro rinominata.",
  jp="マクロ名を変更しました。", kr="매크로 이름을 바꿨습니다.", nl="Macro hernoemd.",
  pl="Zmieniono nazwę makra.", pt="Macro renomeada.", tr="Makro yeniden adlandırıldı.")
T("Delete selected macro?", de="Ausgewähltes Makro löschen?", ar="هل تريد حذف الماكرو المحدد؟",
  cn="删除所选的宏？", cs="Smazat vybrané makro?", el="Διαγραφή της επιλεγμένης μακροεντολής;",
  es="¿Eliminar la macro seleccionada?", fr="Supprimer la macro sélectionnée ?",
  hu="Törli a kijelölt makrót?", it="Eliminare la macro selezionata?",
  jp="選択したマクロを削除しますか？", kr="선택한 매크로를 삭제하시겠습니까?",
  nl="Geselecteerde macro verwijderen?", pl="Usunąć wybrane makro?",
  pt="Excluir a macro selecionada?", tr="Seçili makro silinsin mi?")
T("Selected macro removed.", de="Ausgewähltes Makro entfernt.", ar="تمت إزالة الماكرو المحدد.",
  cn="所选的宏已删除。", cs="Vybrané makro bylo odebráno.",
  el="Η επιλεγμένη μακροεντολή αφαιρέθηκε.", es="Macro seleccionada eliminada.",
  fr="Macro sélectionnée supprimée.", hu="A kijelölt makró eltávolítva.",
  it="Macro selezionata rimossa.", jp="選択したマクロを削除しました。",
  kr="선택한 매크로를 제거했습니다.", nl="Geselecteerde macro verwijderd.",
  pl="Usunięto wybrane makro.", pt="Macro selecionada removida.",
  tr="Seçili makro kaldırıldı.")

# Macro recording
T("Recording starts in %d...", de="Aufnahme beginnt in %d...", ar="يبدأ التسجيل خلال %d...",
  cn="%d 秒后开始录制...", cs="Nahrávání začne za %d...", el="Η εγγραφή ξεκινά σε %d...",
  es="La grabación empieza en %d...", fr="L'enregistrement commence dans %d...",
  hu="A rögzítés %d mp múlva indul...", it="La registrazione inizia tra %d...",
  jp="%d 秒後に記録を開始します...", kr="%d초 후 녹화 시작...", nl="Opname begint over %d...",
  pl="Nagrywanie rozpocznie się za %d...", pt="A gravação começa em %d...",
  tr="Kayıt %d saniye içinde başlıyor...")
T("Recording starts in %d ...", de="Aufnahme beginnt in %d ...", ar="يبدأ التسجيل خلال %d ...",
  cn="%d 秒后开始录制 ...", cs="Nahrávání začne za %d ...", el="Η εγγραφή ξεκινά σε %d ...",
  es="La grabación empieza en %d ...", fr="L'enregistrement commence dans %d ...",
  hu="A rögzítés %d mp múlva indul ...", it="La registrazione inizia tra %d ...",
  jp="%d 秒後に記録を開始します ...", kr="%d초 후 녹화 시작 ...", nl="Opname begint over %d ...",
  pl="Nagrywanie rozpocznie się za %d ...", pt="A gravação começa em %d ...",
  tr="Kayıt %d saniye içinde başlıyor ...")
T("Recording... Press %s to stop", de="Aufnahme... Zum Beenden %s drücken",
  ar="جارٍ التسجيل... اضغط %s للإيقاف", cn="录制中... 按 %s 停止",
  cs="Nahrávání... Zastavíte klávesou %s", el="Εγγραφή... Πατήστε %s για διακοπή",
  es="Grabando... Pulse %s para detener", fr="Enregistrement... Appuyez sur %s pour arrêter",
  hu="Rögzítés... Leállítás: %s", it="Registrazione... Premi %s per fermare",
  jp="記録中... %s で停止", kr="녹화 중... %s 키로 중지",
  nl="Opnemen... Druk op %s om te stoppen", pl="Nagrywanie... Naciśnij %s, aby zatrzymać",
  pt="Gravando... Pressione %s para parar", tr="Kaydediliyor... Durdurmak için %s tuşuna basın")
T("Recording macro...", de="Makro wird aufgenommen...", ar="جارٍ تسجيل الماكرو...",
  cn="正在录制宏...", cs="Nahrává se makro...", el="Εγγραφή μακροεντολής...",
  es="Grabando macro...", fr="Enregistrement de la macro...", hu="Makró rögzítése...",
  it="Registrazione della macro...", jp="マクロを記録中...", kr="매크로 녹화 중...",
  nl="Macro wordt opgenomen...", pl="Nagrywanie makra...", pt="Gravando macro...",
  tr="Makro kaydediliyor...")
T("Recording stopped by hotkey.", de="Aufnahme per Tastenkürzel beendet.",
  ar="أُوقف التسجيل بمفتاح الاختصار.", cn="已通过快捷键停止录制。",
  cs="Nahrávání zastaveno klávesovou zkratkou.", el="Η εγγραφή σταμάτησε με συντόμευση.",
  es="Grabación detenida con la tecla rápida.", fr="Enregistrement arrêté par le raccourci.",
  hu="A rögzítés gyorsbillentyűvel leállítva.", it="Registrazione fermata dal tasto rapido.",
  jp="ホットキーで記録を停止しました。", kr="단축키로 녹화를 중지했습니다.",
  nl="Opname gestopt met de sneltoets.", pl="Nagrywanie zatrzymane skrótem klawiszowym.",
  pt="Gravação interrompida pela tecla de atalho.", tr="Kayıt kısayol tuşuyla durduruldu.")
T("Macro recording cancelled or empty.", de="Makroaufnahme abgebrochen oder leer.",
  ar="أُلغي تسجيل الماكرو أو كان فارغًا.", cn="宏录制已取消或为空。",
  cs="Nahrávání makra bylo zrušeno nebo je prázdné.",
  el="Η εγγραφή μακροεντολής ακυρώθηκε ή είναι κενή.",
  es="Grabación de macro cancelada o vacía.", fr="Enregistrement de macro annulé ou vide.",
  hu="A makró rögzítése megszakadt vagy üres.",
  it="Registrazione della macro annullata o vuota.",
  jp="マクロの記録がキャンセルされたか、空です。", kr="매크로 녹화가 취소되었거나 비어 있습니다.",
  nl="Macro-opname geannuleerd of leeg.", pl="Nagrywanie makra anulowane lub puste.",
  pt="Gravação de macro cancelada ou vazia.", tr="Makro kaydı iptal edildi veya boş.")
T("The mouse could not be watched on this desktop, so no macro can be recorded.",
  de="Die Maus kann auf diesem Desktop nicht beobachtet werden, daher kann kein Makro aufgenommen werden.",
  ar="تعذّرت مراقبة الفأرة على سطح المكتب هذا، لذا لا يمكن تسجيل ماكرو.",
  cn="无法在此桌面上监视鼠标，因此无法录制宏。",
  cs="Myš nelze na této ploše sledovat, proto nelze nahrát žádné makro.",
  el="Το ποντίκι δεν μπορεί να παρακολουθηθεί σε αυτή την επιφάνεια εργασίας, άρα δεν μπορεί να εγγραφεί μακροεντολή.",
  es="No se puede observar el ratón en este escritorio, así que no se puede grabar ninguna macro.",
  fr="La souris ne peut pas être suivie sur ce bureau : aucune macro ne peut être enregistrée.",
  hu="Ezen az asztalon az egér nem figyelhető, ezért makró nem rögzíthető.",
  it="Su questo desktop il mouse non può essere osservato, quindi non si può registrare alcuna macro.",
  jp="このデスクトップではマウスを監視できないため、マクロを記録できません。",
  kr="이 데스크톱에서는 마우스를 감시할 수 없어 매크로를 녹화할 수 없습니다.",
  nl="De muis kan op dit bureaublad niet worden gevolgd, dus er kan geen macro worden opgenomen.",
  pl="Na tym pulpicie nie można śledzić myszy, więc nie można nagrać makra.",
  pt="O mouse não pode ser observado nesta área de trabalho, então nenhuma macro pode ser gravada.",
  tr="Bu masaüstünde fare izlenemiyor, bu yüzden makro kaydedilemez.")
# A new macro's name: its time stamp and its length in seconds
T("%s (%0.1fs)", de="%s (%0.1f s)", ar="%s (%0.1f ث)", cn="%s (%0.1f 秒)", cs="%s (%0.1f s)",
  el="%s (%0.1f δ)", es="%s (%0.1f s)", fr="%s (%0.1f s)", hu="%s (%0.1f mp)",
  it="%s (%0.1f s)", jp="%s (%0.1f 秒)", kr="%s (%0.1f초)", nl="%s (%0.1f s)",
  pl="%s (%0.1f s)", pt="%s (%0.1f s)", tr="%s (%0.1f sn)")
# The macro's name, then the reason the recording stopped
T("Macro saved: %s. %s", de="Makro gespeichert: %s. %s", ar="تم حفظ الماكرو: %s. %s",
  cn="宏已保存：%s。%s", cs="Makro uloženo: %s. %s", el="Η μακροεντολή αποθηκεύτηκε: %s. %s",
  es="Macro guardada: %s. %s", fr="Macro enregistrée : %s. %s", hu="Makró mentve: %s. %s",
  it="Macro salvata: %s. %s", jp="マクロを保存しました: %s。%s", kr="매크로 저장됨: %s. %s",
  nl="Macro opgeslagen: %s. %s", pl="Zapisano makro: %s. %s", pt="Macro salva: %s. %s",
  tr="Makro kaydedildi: %s. %s")

# Language choice
T("Failed to set data for '%s'", de="Daten für '%s' konnten nicht gesetzt werden",
  ar="تعذّر تعيين البيانات لـ '%s'", cn="无法设置 '%s' 的数据",
  cs="Nepodařilo se nastavit data pro '%s'", el="Αποτυχία ορισμού δεδομένων για '%s'",
  es="No se pudieron establecer los datos de '%s'", fr="Impossible de définir les données de '%s'",
  hu="Nem sikerült beállítani a(z) '%s' adatait", it="Impossibile impostare i dati per '%s'",
  jp="'%s' のデータを設定できませんでした", kr="'%s'의 데이터를 설정하지 못했습니다",
  nl="Kan gegevens voor '%s' niet instellen", pl="Nie udało się ustawić danych dla '%s'",
  pt="Falha ao definir os dados de '%s'", tr="'%s' için veri ayarlanamadı")

# New-version dialog
T("New Version", de="Neue Version", ar="إصدار جديد", cn="新版本", cs="Nová verze",
  el="Νέα έκδοση", es="Nueva versión", fr="Nouvelle version", hu="Új verzió",
  it="Nuova versione", jp="新しいバージョン", kr="새 버전", nl="Nieuwe versie",
  pl="Nowa wersja", pt="Nova versão", tr="Yeni sürüm")
T("Update Now", de="Jetzt aktualisieren", ar="التحديث الآن", cn="立即更新", cs="Aktualizovat",
  el="Ενημέρωση τώρα", es="Actualizar ahora", fr="Mettre à jour", hu="Frissítés most",
  it="Aggiorna ora", jp="今すぐ更新", kr="지금 업데이트", nl="Nu bijwerken",
  pl="Aktualizuj teraz", pt="Atualizar agora", tr="Şimdi güncelle")
T("Cancel", de="Abbrechen", ar="إلغاء", cn="取消", cs="Zrušit", el="Άκυρο", es="Cancelar",
  fr="Annuler", hu="Mégse", it="Annulla", jp="キャンセル", kr="취소", nl="Annuleren",
  pl="Anuluj", pt="Cancelar", tr="İptal")
T("Skip", de="Überspringen", ar="تخطي", cn="跳过", cs="Přeskočit", el="Παράλειψη",
  es="Omitir", fr="Ignorer", hu="Kihagyás", it="Salta", jp="スキップ", kr="건너뛰기",
  nl="Overslaan", pl="Pomiń", pt="Ignorar", tr="Atla")
T("Exit", de="Beenden", ar="خروج", cn="退出", cs="Ukončit", el="Έξοδος", es="Salir",
  fr="Quitter", hu="Kilépés", it="Esci", jp="終了", kr="종료", nl="Afsluiten", pl="Zakończ",
  pt="Sair", tr="Çıkış")
# The cancel button while a download runs; the dialog tells it apart from
# "Skip" and "Exit" by this text.
T("Abort", de="Abbrechen", ar="إيقاف", cn="中止", cs="Přerušit", el="Ματαίωση", es="Anular",
  fr="Interrompre", hu="Megszakítás", it="Interrompi", jp="中止", kr="중단", nl="Afbreken",
  pl="Przerwij", pt="Interromper", tr="Durdur")
T("What's new:", de="Neuerungen:", ar="ما الجديد:", cn="更新内容：", cs="Co je nového:",
  el="Τι νέο υπάρχει:", es="Novedades:", fr="Nouveautés :", hu="Újdonságok:", it="Novità:",
  jp="更新内容：", kr="새로운 기능:", nl="Wat is er nieuw:", pl="Co nowego:",
  pt="Novidades:", tr="Yenilikler:")
T("This version of the software is out of date. You must download the current version %s "
  "to continue using the software.",
  de="Diese Version der Software ist veraltet. Sie müssen die aktuelle Version %s "
     "herunterladen, um die Software weiter zu verwenden.",
  ar="هذا الإصدار من البرنامج قديم. يجب تنزيل الإصدار الحالي %s لمتابعة استخدام البرنامج.",
  cn="此版本的软件已过期。您必须下载当前版本 %s 才能继续使用本软件。",
  cs="Tato verze softwaru je zastaralá. Chcete-li software dále používat, musíte stáhnout "
     "aktuální verzi %s.",
  el="Αυτή η έκδοση του λογισμικού είναι παλιά. Πρέπει να κατεβάσετε την τρέχουσα έκδοση %s "
     "για να συνεχίσετε να χρησιμοποιείτε το λογισμικό.",
  es="Esta versión del software está obsoleta. Debe descargar la versión actual %s para "
     "seguir usando el software.",
  fr="Cette version du logiciel est obsolète. Vous devez télécharger la version actuelle %s "
     "pour continuer à utiliser le logiciel.",
  hu="A szoftver ezen verziója elavult. A további használathoz le kell töltenie a jelenlegi "
     "%s verziót.",
  it="Questa versione del software non è aggiornata. Per continuare a usare il software devi "
     "scaricare la versione attuale %s.",
  jp="このバージョンのソフトウェアは古くなっています。引き続きご使用いただくには、最新バージョン "
     "%s をダウンロードしてください。",
  kr="이 버전의 소프트웨어는 오래되었습니다. 소프트웨어를 계속 사용하려면 현재 버전 %s을(를) "
     "다운로드해야 합니다.",
  nl="Deze versie van de software is verouderd. U moet de huidige versie %s downloaden om de "
     "software te blijven gebruiken.",
  pl="Ta wersja programu jest nieaktualna. Aby dalej korzystać z programu, musisz pobrać "
     "aktualną wersję %s.",
  pt="Esta versão do software está desatualizada. Você precisa baixar a versão atual %s para "
     "continuar usando o software.",
  tr="Yazılımın bu sürümü güncel değil. Yazılımı kullanmaya devam etmek için güncel %s "
     "sürümünü indirmeniz gerekir.")
T("The new version %s is available", de="Die neue Version %s ist verfügbar",
  ar="الإصدار الجديد %s متاح", cn="新版本 %s 已发布", cs="Je k dispozici nová verze %s",
  el="Η νέα έκδοση %s είναι διαθέσιμη", es="La nueva versión %s está disponible",
  fr="La nouvelle version %s est disponible", hu="Elérhető az új %s verzió",
  it="È disponibile la nuova versione %s", jp="新しいバージョン %s が利用可能です",
  kr="새 버전 %s을(를) 사용할 수 있습니다", nl="De nieuwe versie %s is beschikbaar",
  pl="Dostępna jest nowa wersja %s", pt="A nova versão %s está disponível",
  tr="Yeni %s sürümü kullanılabilir")

# Update download
T("Failed to download update. Please download manually on website.",
  de="Das Update konnte nicht heruntergeladen werden. Bitte manuell von der Webseite "
     "herunterladen.",
  ar="تعذّر تنزيل التحديث. يُرجى تنزيله يدويًا من الموقع الإلكتروني.",
  cn="下载更新失败。请从网站手动下载。",
  cs="Aktualizaci se nepodařilo stáhnout. Stáhněte ji prosím ručně z webu.",
  el="Η λήψη της ενημέρωσης απέτυχε. Κατεβάστε την χειροκίνητα από τον ιστότοπο.",
  es="No se pudo descargar la actualización. Descárguela manualmente desde el sitio web.",
  fr="Échec du téléchargement de la mise à jour. Veuillez la télécharger manuellement sur le "
     "site web.",
  hu="Nem sikerült letölteni a frissítést. Töltse le kézzel a weboldalról.",
  it="Impossibile scaricare l'aggiornamento. Scaricalo manualmente dal sito web.",
  jp="更新プログラムをダウンロードできませんでした。ウェブサイトから手動でダウンロードしてください。",
  kr="업데이트를 다운로드하지 못했습니다. 웹사이트에서 직접 다운로드하십시오.",
  nl="Het downloaden van de update is mislukt. Download deze handmatig via de website.",
  pl="Nie udało się pobrać aktualizacji. Pobierz ją ręcznie ze strony internetowej.",
  pt="Falha ao baixar a atualização. Baixe-a manualmente no site.",
  tr="Güncelleme indirilemedi. Lütfen web sitesinden elle indirin.")
T("Download is cancelled. Please download manually.",
  de="Der Download wurde abgebrochen. Bitte manuell herunterladen.",
  ar="تم إلغاء التنزيل. يُرجى التنزيل يدويًا.", cn="下载已取消。请手动下载。",
  cs="Stahování bylo zrušeno. Stáhněte prosím ručně.",
  el="Η λήψη ακυρώθηκε. Κατεβάστε χειροκίνητα.",
  es="La descarga se ha cancelado. Descárguela manualmente.",
  fr="Le téléchargement est annulé. Veuillez télécharger manuellement.",
  hu="A letöltés megszakítva. Töltse le kézzel.",
  it="Il download è stato annullato. Scarica manualmente.",
  jp="ダウンロードはキャンセルされました。手動でダウンロードしてください。",
  kr="다운로드가 취소되었습니다. 직접 다운로드하십시오.",
  nl="Het downloaden is geannuleerd. Download handmatig.",
  pl="Pobieranie zostało anulowane. Pobierz ręcznie.",
  pt="O download foi cancelado. Baixe manualmente.", tr="İndirme iptal edildi. Lütfen elle indirin.")
T("Cannot find downloaded file.", de="Die heruntergeladene Datei wurde nicht gefunden.",
  ar="تعذّر العثور على الملف الذي تم تنزيله.", cn="找不到已下载的文件。",
  cs="Stažený soubor nebyl nalezen.", el="Δεν βρέθηκε το αρχείο που κατέβηκε.",
  es="No se encuentra el archivo descargado.", fr="Fichier téléchargé introuvable.",
  hu="A letöltött fájl nem található.", it="Impossibile trovare il file scaricato.",
  jp="ダウンロードしたファイルが見つかりません。", kr="다운로드한 파일을 찾을 수 없습니다.",
  nl="Kan het gedownloade bestand niet vinden.", pl="Nie można odnaleźć pobranego pliku.",
  pt="Não foi possível encontrar o arquivo baixado.", tr="İndirilen dosya bulunamadı.")
T("The downloaded file is not signed by the vendor and was not started.",
  de="Die heruntergeladene Datei ist nicht vom Hersteller signiert und wurde nicht gestartet.",
  ar="الملف الذي تم تنزيله غير موقَّع من المورِّد ولم يتم تشغيله.",
  cn="下载的文件没有供应商的签名，未启动。",
  cs="Stažený soubor není podepsán dodavatelem a nebyl spuštěn.",
  el="Το αρχείο που κατέβηκε δεν είναι υπογεγραμμένο από τον κατασκευαστή και δεν εκτελέστηκε.",
  es="El archivo descargado no está firmado por el fabricante y no se ha ejecutado.",
  fr="Le fichier téléchargé n'est pas signé par l'éditeur et n'a pas été lancé.",
  hu="A letöltött fájlt nem a gyártó írta alá, ezért nem indult el.",
  it="Il file scaricato non è firmato dal produttore e non è stato avviato.",
  jp="ダウンロードしたファイルは提供元の署名がないため、起動しませんでした。",
  kr="다운로드한 파일에 공급업체의 서명이 없어 실행하지 않았습니다.",
  nl="Het gedownloade bestand is niet door de leverancier ondertekend en is niet gestart.",
  pl="Pobrany plik nie jest podpisany przez dostawcę i nie został uruchomiony.",
  pt="O arquivo baixado não está assinado pelo fornecedor e não foi iniciado.",
  tr="İndirilen dosya üretici tarafından imzalanmamış ve başlatılmadı.")

# Remote control from the command line (the program's title fills the %s)
T("%s is not running.", de="%s läuft nicht.", ar="%s لا يعمل.", cn="%s 未在运行。",
  cs="%s neběží.", el="Το %s δεν εκτελείται.", es="%s no se está ejecutando.",
  fr="%s n'est pas en cours d'exécution.", hu="A(z) %s nem fut.", it="%s non è in esecuzione.",
  jp="%s は実行されていません。", kr="%s이(가) 실행 중이 아닙니다.", nl="%s is niet actief.",
  pl="%s nie jest uruchomiony.", pt="%s não está em execução.", tr="%s çalışmıyor.")
T("No D-Bus session bus here, so the running %s cannot be reached.",
  de="Hier gibt es keinen D-Bus-Sitzungsbus, daher ist das laufende %s nicht erreichbar.",
  ar="لا يوجد ناقل جلسة D-Bus هنا، لذا لا يمكن الوصول إلى %s قيد التشغيل.",
  cn="此处没有 D-Bus 会话总线，无法联系正在运行的 %s。",
  cs="Není zde žádná relační sběrnice D-Bus, takže spuštěný %s nelze zastihnout.",
  el="Δεν υπάρχει δίαυλος συνεδρίας D-Bus εδώ, οπότε το %s που εκτελείται δεν είναι προσβάσιμο.",
  es="No hay bus de sesión D-Bus aquí, así que no se puede contactar con %s en ejecución.",
  fr="Aucun bus de session D-Bus ici : impossible de joindre %s en cours d'exécution.",
  hu="Itt nincs D-Bus munkamenetbusz, így a futó %s nem érhető el.",
  it="Nessun bus di sessione D-Bus qui, quindi %s in esecuzione non è raggiungibile.",
  jp="D-Bus セッションバスがないため、実行中の %s に接続できません。",
  kr="D-Bus 세션 버스가 없어 실행 중인 %s에 연결할 수 없습니다.",
  nl="Hier is geen D-Bus-sessiebus, dus het actieve %s is niet bereikbaar.",
  pl="Brak magistrali sesji D-Bus, więc nie można połączyć się z uruchomionym %s.",
  pt="Não há barramento de sessão D-Bus aqui, então o %s em execução não pode ser contatado.",
  tr="Burada D-Bus oturum veri yolu yok, bu yüzden çalışan %s ile bağlantı kurulamıyor.")
T("%s did not answer.", de="%s hat nicht geantwortet.", ar="لم يستجب %s.", cn="%s 没有响应。",
  cs="%s neodpověděl.", el="Το %s δεν απάντησε.", es="%s no respondió.", fr="%s n'a pas répondu.",
  hu="A(z) %s nem válaszolt.", it="%s non ha risposto.", jp="%s から応答がありません。",
  kr="%s이(가) 응답하지 않았습니다.", nl="%s heeft niet geantwoord.", pl="%s nie odpowiedział.",
  pt="%s não respondeu.", tr="%s yanıt vermedi.")
T("%s refused the command: %s", de="%s hat den Befehl abgelehnt: %s",
  ar="رفض %s الأمر: %s", cn="%s 拒绝了该命令：%s", cs="%s odmítl příkaz: %s",
  el="Το %s απέρριψε την εντολή: %s", es="%s rechazó la orden: %s", fr="%s a refusé la commande : %s",
  hu="A(z) %s elutasította a parancsot: %s", it="%s ha rifiutato il comando: %s",
  jp="%s がコマンドを拒否しました: %s", kr="%s이(가) 명령을 거부했습니다: %s",
  nl="%s heeft de opdracht geweigerd: %s", pl="%s odrzucił polecenie: %s",
  pt="%s recusou o comando: %s", tr="%s komutu reddetti: %s")
T("Give one command at a time: --start, --stop, --toggle or --record.",
  de="Bitte nur einen Befehl auf einmal: --start, --stop, --toggle oder --record.",
  ar="أعطِ أمرًا واحدًا في كل مرة: ‎--start أو ‎--stop أو ‎--toggle أو ‎--record.",
  cn="一次只能给出一个命令：--start、--stop、--toggle 或 --record。",
  cs="Zadejte vždy jen jeden příkaz: --start, --stop, --toggle nebo --record.",
  el="Δώστε μία εντολή τη φορά: --start, --stop, --toggle ή --record.",
  es="Indique una sola orden cada vez: --start, --stop, --toggle o --record.",
  fr="Une seule commande à la fois : --start, --stop, --toggle ou --record.",
  hu="Egyszerre egy parancsot adjon meg: --start, --stop, --toggle vagy --record.",
  it="Un comando alla volta: --start, --stop, --toggle o --record.",
  jp="コマンドは一度に一つだけ指定してください: --start、--stop、--toggle、--record。",
  kr="명령은 한 번에 하나만 지정하십시오: --start, --stop, --toggle 또는 --record.",
  nl="Geef één opdracht tegelijk: --start, --stop, --toggle of --record.",
  pl="Podaj jedno polecenie naraz: --start, --stop, --toggle lub --record.",
  pt="Dê um comando de cada vez: --start, --stop, --toggle ou --record.",
  tr="Bir seferde tek komut verin: --start, --stop, --toggle veya --record.")
T("Remote control unavailable: %s", de="Fernsteuerung nicht verfügbar: %s",
  ar="التحكم عن بُعد غير متاح: %s", cn="远程控制不可用：%s", cs="Dálkové ovládání není k dispozici: %s",
  el="Ο απομακρυσμένος έλεγχος δεν είναι διαθέσιμος: %s", es="Control remoto no disponible: %s",
  fr="Contrôle à distance indisponible : %s", hu="A távvezérlés nem érhető el: %s",
  it="Controllo remoto non disponibile: %s", jp="リモート操作は利用できません: %s",
  kr="원격 제어를 사용할 수 없습니다: %s", nl="Afstandsbediening niet beschikbaar: %s",
  pl="Zdalne sterowanie niedostępne: %s", pt="Controle remoto indisponível: %s",
  tr="Uzaktan denetim kullanılamıyor: %s")

# Shortcuts that the desktop assigns (the GlobalShortcuts portal)
T("Asking the desktop for shortcuts...", de="Kürzel werden beim Desktop angefragt...",
  ar="جارٍ طلب الاختصارات من سطح المكتب...", cn="正在向桌面申请快捷键...",
  cs="Žádost o zkratky u pracovního prostředí...", el="Γίνεται αίτημα συντομεύσεων στην επιφάνεια εργασίας...",
  es="Solicitando atajos al escritorio...", fr="Demande des raccourcis au bureau...",
  hu="Gyorsbillentyűk kérése az asztali környezettől...", it="Richiesta delle scorciatoie al desktop...",
  jp="デスクトップにショートカットを要求しています...", kr="데스크톱에 단축키를 요청하는 중...",
  nl="Sneltoetsen worden bij het bureaublad aangevraagd...", pl="Pytanie pulpitu o skróty...",
  pt="Solicitando atalhos à área de trabalho...", tr="Masaüstünden kısayollar isteniyor...")
T("not assigned", de="nicht belegt", ar="غير معيَّن", cn="未分配", cs="nepřiřazeno",
  el="δεν έχει οριστεί", es="sin asignar", fr="non attribué", hu="nincs hozzárendelve",
  it="non assegnato", jp="未割り当て", kr="할당되지 않음", nl="niet toegewezen",
  pl="nieprzypisany", pt="não atribuído", tr="atanmadı")
T("Shortcuts from the desktop \u2014 Start: %s  |  Stop: %s",
  de="Kürzel vom Desktop \u2014 Start: %s  |  Stopp: %s",
  ar="اختصارات سطح المكتب \u2014 بدء: %s  |  إيقاف: %s",
  cn="桌面快捷键 \u2014 开始：%s  |  停止：%s",
  cs="Zkratky z prostředí \u2014 Spustit: %s  |  Zastavit: %s",
  el="Συντομεύσεις επιφάνειας εργασίας \u2014 Έναρξη: %s  |  Διακοπή: %s",
  es="Atajos del escritorio \u2014 Iniciar: %s  |  Detener: %s",
  fr="Raccourcis du bureau \u2014 Démarrer : %s  |  Arrêter : %s",
  hu="Asztali gyorsbillentyűk \u2014 Indítás: %s  |  Leállítás: %s",
  it="Scorciatoie del desktop \u2014 Avvia: %s  |  Ferma: %s",
  jp="デスクトップのショートカット \u2014 開始: %s  |  停止: %s",
  kr="데스크톱 단축키 \u2014 시작: %s  |  중지: %s",
  nl="Sneltoetsen van het bureaublad \u2014 Starten: %s  |  Stoppen: %s",
  pl="Skróty pulpitu \u2014 Start: %s  |  Zatrzymaj: %s",
  pt="Atalhos da área de trabalho \u2014 Iniciar: %s  |  Parar: %s",
  tr="Masaüstü kısayolları \u2014 Başlat: %s  |  Durdur: %s")
T("Bind a desktop shortcut to: %s", de="Legen Sie ein Desktop-Kürzel an für: %s",
  ar="اربط اختصارًا في سطح المكتب بالأمر: %s", cn="请为以下命令设置桌面快捷键：%s",
  cs="Přiřaďte zkratku prostředí k příkazu: %s", el="Ορίστε συντόμευση επιφάνειας εργασίας για: %s",
  es="Asigne un atajo del escritorio a: %s", fr="Associez un raccourci du bureau à : %s",
  hu="Rendeljen asztali gyorsbillentyűt ehhez: %s", it="Assegna una scorciatoia del desktop a: %s",
  jp="次のコマンドにデスクトップのショートカットを割り当ててください: %s",
  kr="다음 명령에 데스크톱 단축키를 지정하십시오: %s", nl="Koppel een sneltoets van het bureaublad aan: %s",
  pl="Przypisz skrót pulpitu do: %s", pt="Associe um atalho da área de trabalho a: %s",
  tr="Şu komuta bir masaüstü kısayolu atayın: %s")
T("The desktop did not grant the shortcuts. Bind a desktop shortcut to: %s",
  de="Der Desktop hat die Kürzel nicht gewährt. Legen Sie ein Desktop-Kürzel an für: %s",
  ar="لم يمنح سطح المكتب الاختصارات. اربط اختصارًا في سطح المكتب بالأمر: %s",
  cn="桌面未授予快捷键。请为以下命令设置桌面快捷键：%s",
  cs="Prostředí zkratky nepovolilo. Přiřaďte zkratku prostředí k příkazu: %s",
  el="Η επιφάνεια εργασίας δεν παραχώρησε τις συντομεύσεις. Ορίστε συντόμευση για: %s",
  es="El escritorio no concedió los atajos. Asigne un atajo del escritorio a: %s",
  fr="Le bureau n'a pas accordé les raccourcis. Associez un raccourci du bureau à : %s",
  hu="Az asztali környezet nem engedélyezte a gyorsbillentyűket. Rendeljen asztali gyorsbillentyűt ehhez: %s",
  it="Il desktop non ha concesso le scorciatoie. Assegna una scorciatoia del desktop a: %s",
  jp="デスクトップがショートカットを許可しませんでした。次のコマンドに割り当ててください: %s",
  kr="데스크톱이 단축키를 허용하지 않았습니다. 다음 명령에 단축키를 지정하십시오: %s",
  nl="Het bureaublad heeft de sneltoetsen niet toegestaan. Koppel een sneltoets aan: %s",
  pl="Pulpit nie przyznał skrótów. Przypisz skrót pulpitu do: %s",
  pt="A área de trabalho não concedeu os atalhos. Associe um atalho a: %s",
  tr="Masaüstü kısayollara izin vermedi. Şu komuta bir masaüstü kısayolu atayın: %s")
T("This desktop offers no global shortcuts. Bind a desktop shortcut to: %s",
  de="Dieser Desktop bietet keine globalen Kürzel. Legen Sie ein Desktop-Kürzel an für: %s",
  ar="لا يوفر سطح المكتب هذا اختصارات عامة. اربط اختصارًا في سطح المكتب بالأمر: %s",
  cn="此桌面不提供全局快捷键。请为以下命令设置桌面快捷键：%s",
  cs="Toto prostředí nenabízí globální zkratky. Přiřaďte zkratku prostředí k příkazu: %s",
  el="Αυτή η επιφάνεια εργασίας δεν προσφέρει καθολικές συντομεύσεις. Ορίστε συντόμευση για: %s",
  es="Este escritorio no ofrece atajos globales. Asigne un atajo del escritorio a: %s",
  fr="Ce bureau n'offre pas de raccourcis globaux. Associez un raccourci du bureau à : %s",
  hu="Ez az asztali környezet nem kínál globális gyorsbillentyűket. Rendeljen asztali gyorsbillentyűt ehhez: %s",
  it="Questo desktop non offre scorciatoie globali. Assegna una scorciatoia del desktop a: %s",
  jp="このデスクトップにはグローバルショートカットがありません。次のコマンドに割り当ててください: %s",
  kr="이 데스크톱은 전역 단축키를 제공하지 않습니다. 다음 명령에 단축키를 지정하십시오: %s",
  nl="Dit bureaublad biedt geen globale sneltoetsen. Koppel een sneltoets aan: %s",
  pl="Ten pulpit nie oferuje skrótów globalnych. Przypisz skrót pulpitu do: %s",
  pt="Esta área de trabalho não oferece atalhos globais. Associe um atalho a: %s",
  tr="Bu masaüstü genel kısayollar sunmuyor. Şu komuta bir masaüstü kısayolu atayın: %s")
T("Start clicking or play the selected macro",
  de="Klicken starten oder das gewählte Makro abspielen",
  ar="بدء النقر أو تشغيل الماكرو المحدد", cn="开始点击或播放所选宏",
  cs="Spustit klikání nebo přehrát vybrané makro", el="Έναρξη κλικ ή αναπαραγωγή της επιλεγμένης μακροεντολής",
  es="Empezar a hacer clic o reproducir la macro seleccionada",
  fr="Démarrer les clics ou lire la macro choisie", hu="Kattintás indítása vagy a kijelölt makró lejátszása",
  it="Avvia i clic o riproduci la macro selezionata", jp="クリックを開始、または選択したマクロを再生",
  kr="클릭 시작 또는 선택한 매크로 재생", nl="Klikken starten of de gekozen macro afspelen",
  pl="Rozpocznij klikanie lub odtwórz wybrane makro", pt="Começar a clicar ou reproduzir a macro selecionada",
  tr="Tıklamayı başlat veya seçili makroyu oynat")
T("Stop clicking, playback or recording",
  de="Klicken, Wiedergabe oder Aufnahme beenden", ar="إيقاف النقر أو التشغيل أو التسجيل",
  cn="停止点击、播放或录制", cs="Zastavit klikání, přehrávání nebo nahrávání",
  el="Διακοπή κλικ, αναπαραγωγής ή εγγραφής", es="Detener los clics, la reproducción o la grabación",
  fr="Arrêter les clics, la lecture ou l'enregistrement", hu="Kattintás, lejátszás vagy rögzítés leállítása",
  it="Ferma i clic, la riproduzione o la registrazione", jp="クリック、再生、または記録を停止",
  kr="클릭, 재생 또는 녹화 중지", nl="Klikken, afspelen of opnemen stoppen",
  pl="Zatrzymaj klikanie, odtwarzanie lub nagrywanie", pt="Parar os cliques, a reprodução ou a gravação",
  tr="Tıklamayı, oynatmayı veya kaydı durdur")
T("Begin recording at once during the countdown",
  de="Während des Countdowns sofort mit der Aufnahme beginnen",
  ar="بدء التسجيل فورًا أثناء العد التنازلي", cn="倒计时期间立即开始录制",
  cs="Během odpočtu ihned začít nahrávat", el="Άμεση έναρξη εγγραφής κατά την αντίστροφη μέτρηση",
  es="Empezar a grabar de inmediato durante la cuenta atrás",
  fr="Commencer l'enregistrement tout de suite pendant le compte à rebours",
  hu="Rögzítés azonnali indítása a visszaszámlálás alatt",
  it="Inizia subito la registrazione durante il conto alla rovescia",
  jp="カウントダウン中にすぐ記録を開始", kr="카운트다운 중 즉시 녹화 시작",
  nl="Tijdens het aftellen meteen beginnen met opnemen",
  pl="Rozpocznij nagrywanie od razu podczas odliczania",
  pt="Começar a gravar imediatamente durante a contagem regressiva",
  tr="Geri sayım sırasında kayda hemen başla")
# Start-up: the backend (the program's title, then a reason or a name)
T("%s knows no backend \"%s\": use --backend=x11, --backend=wayland or --backend=eis",
  de="%s kennt kein Backend \"%s\": --backend=x11, --backend=wayland oder --backend=eis verwenden",
  ar="لا يعرف %s واجهة خلفية باسم \"%s\": استخدم --backend=x11 أو --backend=wayland أو --backend=eis",
  cn="%s 不认识后端“%s”：请使用 --backend=x11、--backend=wayland 或 --backend=eis",
  cs="%s nezná backend \"%s\": použijte --backend=x11, --backend=wayland nebo --backend=eis",
  el="Το %s δεν γνωρίζει το backend \"%s\": χρησιμοποιήστε --backend=x11, --backend=wayland ή --backend=eis",
  es="%s no conoce el backend \"%s\": use --backend=x11, --backend=wayland o --backend=eis",
  fr="%s ne connaît pas le backend « %s » : utilisez --backend=x11, --backend=wayland ou --backend=eis",
  hu="A(z) %s nem ismeri a(z) \"%s\" háttérrendszert: használja a --backend=x11, --backend=wayland vagy --backend=eis kapcsolót",
  it="%s non conosce il backend \"%s\": usare --backend=x11, --backend=wayland o --backend=eis",
  jp="%s はバックエンド「%s」を知りません：--backend=x11、--backend=wayland または --backend=eis を使ってください",
  kr="%s은(는) 백엔드 \"%s\"을(를) 알지 못합니다: --backend=x11, --backend=wayland 또는 --backend=eis를 사용하세요",
  nl="%s kent geen backend \"%s\": gebruik --backend=x11, --backend=wayland of --backend=eis",
  pl="%s nie zna backendu \"%s\": użyj --backend=x11, --backend=wayland lub --backend=eis",
  pt="%s não conhece o backend \"%s\": use --backend=x11, --backend=wayland ou --backend=eis",
  tr="%s \"%s\" adlı bir arka uç tanımıyor: --backend=x11, --backend=wayland veya --backend=eis kullanın")
T("%s needs an X11 (or XWayland) session: %s",
  de="%s benötigt eine X11-Sitzung (oder XWayland): %s",
  ar="يحتاج %s إلى جلسة X11 (أو XWayland): %s",
  cn="%s 需要 X11（或 XWayland）会话：%s",
  cs="%s potřebuje relaci X11 (nebo XWayland): %s",
  el="Το %s χρειάζεται συνεδρία X11 (ή XWayland): %s",
  es="%s necesita una sesión X11 (o XWayland): %s",
  fr="%s a besoin d'une session X11 (ou XWayland) : %s",
  hu="A(z) %s X11 (vagy XWayland) munkamenetet igényel: %s",
  it="%s richiede una sessione X11 (o XWayland): %s",
  jp="%s には X11（または XWayland）セッションが必要です：%s",
  kr="%s에는 X11(또는 XWayland) 세션이 필요합니다: %s",
  nl="%s heeft een X11-sessie (of XWayland) nodig: %s",
  pl="%s wymaga sesji X11 (lub XWayland): %s",
  pt="%s precisa de uma sessão X11 (ou XWayland): %s",
  tr="%s bir X11 (veya XWayland) oturumu gerektirir: %s")
T("%s cannot use the Wayland backend: %s",
  de="%s kann das Wayland-Backend nicht verwenden: %s",
  ar="لا يستطيع %s استخدام واجهة Wayland الخلفية: %s",
  cn="%s 无法使用 Wayland 后端：%s",
  cs="%s nemůže použít backend Wayland: %s",
  el="Το %s δεν μπορεί να χρησιμοποιήσει το backend Wayland: %s",
  es="%s no puede usar el backend de Wayland: %s",
  fr="%s ne peut pas utiliser le backend Wayland : %s",
  hu="A(z) %s nem tudja használni a Wayland háttérrendszert: %s",
  it="%s non può usare il backend Wayland: %s",
  jp="%s は Wayland バックエンドを使えません：%s",
  kr="%s은(는) Wayland 백엔드를 사용할 수 없습니다: %s",
  nl="%s kan de Wayland-backend niet gebruiken: %s",
  pl="%s nie może użyć backendu Wayland: %s",
  pt="%s não pode usar o backend Wayland: %s",
  tr="%s Wayland arka ucunu kullanamıyor: %s")
T("%s needs a Wayland compositor with the wlroots virtual pointer, a desktop portal that hands over input, or XWayland: %s; %s; %s",
  de="%s benötigt einen Wayland-Compositor mit dem virtuellen Zeiger von wlroots, ein Desktop-Portal, das Eingaben übergibt, oder XWayland: %s; %s; %s",
  ar="يحتاج %s إلى مدير تركيب Wayland يوفّر المؤشر الافتراضي لـ wlroots، أو بوابة سطح مكتب تسلّم الإدخال، أو إلى XWayland: %s؛ %s؛ %s",
  cn="%s 需要提供 wlroots 虚拟指针的 Wayland 合成器、可移交输入的桌面门户，或 XWayland：%s；%s；%s",
  cs="%s potřebuje kompozitor Wayland s virtuálním ukazatelem wlroots, portál prostředí, který předá vstup, nebo XWayland: %s; %s; %s",
  el="Το %s χρειάζεται έναν συνθέτη Wayland με τον εικονικό δείκτη του wlroots, μια πύλη επιφάνειας εργασίας που παραδίδει την είσοδο ή το XWayland: %s· %s· %s",
  es="%s necesita un compositor Wayland con el puntero virtual de wlroots, un portal del escritorio que ceda la entrada, o XWayland: %s; %s; %s",
  fr="%s a besoin d'un compositeur Wayland doté du pointeur virtuel wlroots, d'un portail du bureau qui cède la saisie, ou de XWayland : %s ; %s ; %s",
  hu="A(z) %s wlroots virtuális mutatót kínáló Wayland kompozitort, bemenetet átadó asztali portált vagy XWaylandet igényel: %s; %s; %s",
  it="%s richiede un compositor Wayland con il puntatore virtuale di wlroots, un portale del desktop che ceda l'input, oppure XWayland: %s; %s; %s",
  jp="%s には wlroots の仮想ポインターを備えた Wayland コンポジター、入力を渡すデスクトップポータル、または XWayland が必要です：%s；%s；%s",
  kr="%s에는 wlroots 가상 포인터를 제공하는 Wayland 컴포지터, 입력을 넘겨 주는 데스크톱 포털 또는 XWayland가 필요합니다: %s; %s; %s",
  nl="%s heeft een Wayland-compositor met de virtuele aanwijzer van wlroots, een bureaubladportaal dat invoer overdraagt, of XWayland nodig: %s; %s; %s",
  pl="%s wymaga kompozytora Wayland z wirtualnym wskaźnikiem wlroots, portalu pulpitu przekazującego wejście albo XWayland: %s; %s; %s",
  pt="%s precisa de um compositor Wayland com o ponteiro virtual do wlroots, de um portal da área de trabalho que ceda a entrada, ou do XWayland: %s; %s; %s",
  tr="%s, wlroots sanal işaretçisini sunan bir Wayland bileşicisi, girdiyi devreden bir masaüstü portalı ya da XWayland gerektirir: %s; %s; %s")
T("%s cannot use the EIS backend: %s",
  de="%s kann das EIS-Backend nicht verwenden: %s",
  ar="لا يمكن لـ %s استخدام الواجهة الخلفية EIS: %s",
  cn="%s 无法使用 EIS 后端：%s",
  cs="%s nemůže použít backend EIS: %s",
  el="Το %s δεν μπορεί να χρησιμοποιήσει το backend EIS: %s",
  es="%s no puede usar el backend EIS: %s",
  fr="%s ne peut pas utiliser le backend EIS : %s",
  hu="A(z) %s nem tudja használni az EIS háttérrendszert: %s",
  it="%s non può usare il backend EIS: %s",
  jp="%s は EIS バックエンドを使えません：%s",
  kr="%s은(는) EIS 백엔드를 사용할 수 없습니다: %s",
  nl="%s kan de EIS-backend niet gebruiken: %s",
  pl="%s nie może użyć backendu EIS: %s",
  pt="%s não pode usar o backend EIS: %s",
  tr="%s EIS arka ucunu kullanamıyor: %s")
# Wayland sessions: what the desktop does not let the program do
T("Always on top is not available: this desktop does not let a program keep its window on top.",
  de="Immer im Vordergrund ist nicht verfügbar: Dieser Desktop lässt kein Programm sein Fenster oben halten.",
  ar="البقاء في المقدمة غير متاح: سطح المكتب هذا لا يسمح لأي برنامج بإبقاء نافذته فوق النوافذ الأخرى.",
  cn="“始终置顶”不可用：此桌面不允许程序让自己的窗口保持在最上层。",
  cs="Vždy navrchu není k dispozici: tato plocha nedovolí programu držet okno navrchu.",
  el="Το «Πάντα στην κορυφή» δεν είναι διαθέσιμο: αυτή η επιφάνεια εργασίας δεν επιτρέπει σε πρόγραμμα να κρατά το παράθυρό του στην κορυφή.",
  es="Siempre visible no está disponible: este escritorio no permite que un programa mantenga su ventana encima.",
  fr="Toujours au premier plan n'est pas disponible : ce bureau ne permet à aucun programme de garder sa fenêtre au-dessus.",
  hu="A Mindig felül nem érhető el: ez az asztal nem engedi, hogy egy program felül tartsa az ablakát.",
  it="Sempre in primo piano non è disponibile: questo desktop non permette a un programma di tenere la sua finestra sopra le altre.",
  jp="常に手前に表示は使えません：このデスクトップではプログラムが自分のウィンドウを最前面に保てません。",
  kr="항상 위에 표시를 사용할 수 없습니다: 이 데스크톱은 프로그램이 자기 창을 맨 위에 두는 것을 허용하지 않습니다.",
  nl="Altijd bovenop is niet beschikbaar: dit bureaublad laat geen programma zijn venster bovenop houden.",
  pl="Zawsze na wierzchu jest niedostępne: ten pulpit nie pozwala programowi utrzymać okna na wierzchu.",
  pt="Sempre visível não está disponível: esta área de trabalho não deixa um programa manter sua janela por cima.",
  tr="Her zaman üstte kullanılamıyor: bu masaüstü bir programın penceresini üstte tutmasına izin vermiyor.")
T("Recording macro... In a Wayland session only movements over X11 windows are recorded.",
  de="Makro wird aufgenommen... In einer Wayland-Sitzung werden nur Bewegungen über X11-Fenstern aufgenommen.",
  ar="جارٍ تسجيل الماكرو... في جلسة Wayland تُسجَّل الحركات فوق نوافذ X11 فقط.",
  cn="正在录制宏... 在 Wayland 会话中只录制 X11 窗口上方的移动。",
  cs="Nahrává se makro... V relaci Wayland se nahrávají jen pohyby nad okny X11.",
  el="Εγγραφή μακροεντολής... Σε συνεδρία Wayland καταγράφονται μόνο κινήσεις πάνω από παράθυρα X11.",
  es="Grabando macro... En una sesión Wayland solo se graban los movimientos sobre ventanas X11.",
  fr="Enregistrement de la macro... Dans une session Wayland, seuls les mouvements au-dessus des fenêtres X11 sont enregistrés.",
  hu="Makró rögzítése... Wayland munkamenetben csak az X11-ablakok feletti mozgások rögzülnek.",
  it="Registrazione della macro... In una sessione Wayland si registrano solo i movimenti sopra finestre X11.",
  jp="マクロを記録中... Wayland セッションでは X11 ウィンドウ上の動きだけが記録されます。",
  kr="매크로 녹화 중... Wayland 세션에서는 X11 창 위의 움직임만 녹화됩니다.",
  nl="Macro wordt opgenomen... In een Wayland-sessie worden alleen bewegingen boven X11-vensters opgenomen.",
  pl="Nagrywanie makra... W sesji Wayland nagrywane są tylko ruchy nad oknami X11.",
  pt="Gravando macro... Numa sessão Wayland só são gravados os movimentos sobre janelas X11.",
  tr="Makro kaydediliyor... Wayland oturumunda yalnızca X11 pencerelerinin üzerindeki hareketler kaydedilir.")
T("Recording needs an X11 session (or XWayland): this Wayland desktop lets no program watch the mouse.",
  de="Die Aufnahme benötigt eine X11-Sitzung (oder XWayland): Dieser Wayland-Desktop lässt kein Programm die Maus beobachten.",
  ar="يحتاج التسجيل إلى جلسة X11 (أو XWayland): سطح مكتب Wayland هذا لا يسمح لأي برنامج بمراقبة الفأرة.",
  cn="录制需要 X11（或 XWayland）会话：此 Wayland 桌面不允许任何程序监视鼠标。",
  cs="Nahrávání potřebuje relaci X11 (nebo XWayland): tato plocha Wayland nedovolí žádnému programu sledovat myš.",
  el="Η εγγραφή χρειάζεται συνεδρία X11 (ή XWayland): αυτή η επιφάνεια εργασίας Wayland δεν επιτρέπει σε κανένα πρόγραμμα να παρακολουθεί το ποντίκι.",
  es="La grabación necesita una sesión X11 (o XWayland): este escritorio Wayland no deja que ningún programa observe el ratón.",
  fr="L'enregistrement a besoin d'une session X11 (ou XWayland) : ce bureau Wayland ne laisse aucun programme suivre la souris.",
  hu="A rögzítéshez X11 (vagy XWayland) munkamenet kell: ez a Wayland asztal egy programnak sem engedi figyelni az egeret.",
  it="La registrazione richiede una sessione X11 (o XWayland): questo desktop Wayland non permette ad alcun programma di osservare il mouse.",
  jp="記録には X11（または XWayland）セッションが必要です：この Wayland デスクトップではどのプログラムもマウスを監視できません。",
  kr="녹화하려면 X11(또는 XWayland) 세션이 필요합니다: 이 Wayland 데스크톱은 어떤 프로그램도 마우스를 감시하지 못하게 합니다.",
  nl="Opnemen vereist een X11-sessie (of XWayland): dit Wayland-bureaublad laat geen enkel programma de muis volgen.",
  pl="Nagrywanie wymaga sesji X11 (lub XWayland): ten pulpit Wayland nie pozwala żadnemu programowi śledzić myszy.",
  pt="A gravação precisa de uma sessão X11 (ou XWayland): esta área de trabalho Wayland não deixa nenhum programa observar o mouse.",
  tr="Kayıt bir X11 (veya XWayland) oturumu gerektirir: bu Wayland masaüstü hiçbir programın fareyi izlemesine izin vermiyor.")
# Input the desktop must allow (the remote desktop portal)
T("Waiting for the desktop to allow input...", de="Warte darauf, dass der Desktop Eingaben erlaubt...",
  ar="بانتظار أن يسمح سطح المكتب بالإدخال...", cn="正在等待桌面允许输入...",
  cs="Čeká se, až prostředí povolí vstup...", el="Αναμονή για άδεια εισόδου από την επιφάνεια εργασίας...",
  es="Esperando a que el escritorio permita la entrada...", fr="En attente de l'autorisation de saisie du bureau...",
  hu="Várakozás, hogy az asztali környezet engedélyezze a bemenetet...",
  it="In attesa che il desktop consenta l'input...", jp="デスクトップが入力を許可するのを待っています...",
  kr="데스크톱이 입력을 허용하기를 기다리는 중...", nl="Wachten tot het bureaublad invoer toestaat...",
  pl="Oczekiwanie, aż pulpit zezwoli na wejście...", pt="Aguardando a área de trabalho permitir a entrada...",
  tr="Masaüstünün girdiye izin vermesi bekleniyor...")
T("Input not allowed: %s", de="Eingabe nicht erlaubt: %s", ar="الإدخال غير مسموح: %s",
  cn="不允许输入：%s", cs="Vstup není povolen: %s", el="Η είσοδος δεν επιτρέπεται: %s",
  es="Entrada no permitida: %s", fr="Saisie non autorisée : %s", hu="A bemenet nem engedélyezett: %s",
  it="Input non consentito: %s", jp="入力は許可されませんでした：%s", kr="입력이 허용되지 않았습니다: %s",
  nl="Invoer niet toegestaan: %s", pl="Wejście niedozwolone: %s", pt="Entrada não permitida: %s",
  tr="Girdiye izin verilmedi: %s")
T("Stopped: the target lies on no screen the desktop shares.",
  de="Gestoppt: Das Ziel liegt auf keinem Bildschirm, den der Desktop freigibt.",
  ar="توقف: الهدف لا يقع على أي شاشة يشاركها سطح المكتب.", cn="已停止：目标不在桌面共享的任何屏幕上。",
  cs="Zastaveno: cíl neleží na žádné obrazovce, kterou prostředí sdílí.",
  el="Διακόπηκε: ο στόχος δεν βρίσκεται σε καμία οθόνη που μοιράζεται η επιφάνεια εργασίας.",
  es="Detenido: el objetivo no está en ninguna pantalla que comparta el escritorio.",
  fr="Arrêté : la cible ne se trouve sur aucun écran partagé par le bureau.",
  hu="Leállítva: a cél egyik, az asztali környezet által megosztott képernyőn sincs.",
  it="Fermato: l'obiettivo non si trova su nessuno schermo condiviso dal desktop.",
  jp="停止しました：ターゲットはデスクトップが共有するどの画面上にもありません。",
  kr="중지됨: 대상이 데스크톱이 공유하는 어떤 화면에도 없습니다.",
  nl="Gestopt: het doel ligt op geen enkel scherm dat het bureaublad deelt.",
  pl="Zatrzymano: cel nie leży na żadnym ekranie udostępnianym przez pulpit.",
  pt="Parado: o alvo não está em nenhuma tela que a área de trabalho compartilha.",
  tr="Durduruldu: hedef, masaüstünün paylaştığı hiçbir ekranda değil.")
T("Stopped: the connection to the desktop's input was lost.",
  de="Gestoppt: Die Verbindung zur Eingabe des Desktops ist abgerissen.",
  ar="توقف: انقطع الاتصال بإدخال سطح المكتب.", cn="已停止：与桌面输入的连接已断开。",
  cs="Zastaveno: spojení se vstupem prostředí bylo ztraceno.",
  el="Διακόπηκε: χάθηκε η σύνδεση με την είσοδο της επιφάνειας εργασίας.",
  es="Detenido: se perdió la conexión con la entrada del escritorio.",
  fr="Arrêté : la connexion à la saisie du bureau a été perdue.",
  hu="Leállítva: megszakadt a kapcsolat az asztali környezet bemenetével.",
  it="Fermato: la connessione all'input del desktop è andata persa.",
  jp="停止しました：デスクトップの入力への接続が失われました。",
  kr="중지됨: 데스크톱 입력과의 연결이 끊어졌습니다.",
  nl="Gestopt: de verbinding met de invoer van het bureaublad is verbroken.",
  pl="Zatrzymano: utracono połączenie z wejściem pulpitu.",
  pt="Parado: a conexão com a entrada da área de trabalho foi perdida.",
  tr="Durduruldu: masaüstünün girdisiyle bağlantı koptu.")
T("Stopped: the desktop ended the input session.",
  de="Gestoppt: Der Desktop hat die Eingabesitzung beendet.",
  ar="توقف: أنهى سطح المكتب جلسة الإدخال.", cn="已停止：桌面结束了输入会话。",
  cs="Zastaveno: prostředí ukončilo relaci vstupu.",
  el="Διακόπηκε: η επιφάνεια εργασίας τερμάτισε τη συνεδρία εισόδου.",
  es="Detenido: el escritorio terminó la sesión de entrada.",
  fr="Arrêté : le bureau a mis fin à la session de saisie.",
  hu="Leállítva: az asztali környezet befejezte a bemeneti munkamenetet.",
  it="Fermato: il desktop ha terminato la sessione di input.",
  jp="停止しました：デスクトップが入力セッションを終了しました。",
  kr="중지됨: 데스크톱이 입력 세션을 끝냈습니다.",
  nl="Gestopt: het bureaublad heeft de invoersessie beëindigd.",
  pl="Zatrzymano: pulpit zakończył sesję wejścia.",
  pt="Parado: a área de trabalho encerrou a sessão de entrada.",
  tr="Durduruldu: masaüstü girdi oturumunu sonlandırdı.")
# Why the desktop gave no input (the libei backend's reasons)
T("Input was not allowed on this desktop.", de="Eingaben wurden auf diesem Desktop nicht erlaubt.",
  ar="لم يُسمح بالإدخال على سطح المكتب هذا.", cn="此桌面不允许输入。",
  cs="Vstup nebyl v tomto prostředí povolen.", el="Η είσοδος δεν επιτράπηκε σε αυτή την επιφάνεια εργασίας.",
  es="No se permitió la entrada en este escritorio.", fr="La saisie n'a pas été autorisée sur ce bureau.",
  hu="Ezen az asztali környezeten nem engedélyezték a bemenetet.",
  it="L'input non è stato consentito su questo desktop.", jp="このデスクトップでは入力が許可されませんでした。",
  kr="이 데스크톱에서 입력이 허용되지 않았습니다.", nl="Invoer werd op dit bureaublad niet toegestaan.",
  pl="Na tym pulpicie nie zezwolono na wejście.", pt="A entrada não foi permitida nesta área de trabalho.",
  tr="Bu masaüstünde girdiye izin verilmedi.")
T("The desktop ended the request to allow input.",
  de="Der Desktop hat die Anfrage nach Eingaben beendet.", ar="أنهى سطح المكتب طلب السماح بالإدخال.",
  cn="桌面结束了允许输入的请求。", cs="Prostředí ukončilo žádost o povolení vstupu.",
  el="Η επιφάνεια εργασίας τερμάτισε το αίτημα άδειας εισόδου.",
  es="El escritorio terminó la solicitud de permitir la entrada.",
  fr="Le bureau a mis fin à la demande d'autorisation de saisie.",
  hu="Az asztali környezet lezárta a bemenet engedélyezésére irányuló kérést.",
  it="Il desktop ha terminato la richiesta di consentire l'input.",
  jp="デスクトップが入力許可の要求を終了しました。", kr="데스크톱이 입력 허용 요청을 끝냈습니다.",
  nl="Het bureaublad heeft het verzoek om invoer toe te staan beëindigd.",
  pl="Pulpit zakończył prośbę o zezwolenie na wejście.",
  pt="A área de trabalho encerrou o pedido para permitir a entrada.",
  tr="Masaüstü girdiye izin verme isteğini sonlandırdı.")
T("The desktop offers no portal for remote input.",
  de="Der Desktop bietet kein Portal für Ferneingaben.", ar="لا يوفر سطح المكتب بوابة للإدخال عن بُعد.",
  cn="桌面不提供远程输入门户。", cs="Prostředí nenabízí portál pro vzdálený vstup.",
  el="Η επιφάνεια εργασίας δεν προσφέρει πύλη για απομακρυσμένη είσοδο.",
  es="El escritorio no ofrece un portal para la entrada remota.",
  fr="Le bureau n'offre aucun portail pour la saisie à distance.",
  hu="Az asztali környezet nem kínál portált a távoli bemenethez.",
  it="Il desktop non offre un portale per l'input remoto.", jp="デスクトップにはリモート入力用のポータルがありません。",
  kr="데스크톱이 원격 입력용 포털을 제공하지 않습니다.", nl="Het bureaublad biedt geen portaal voor invoer op afstand.",
  pl="Pulpit nie oferuje portalu do zdalnego wejścia.", pt="A área de trabalho não oferece um portal para entrada remota.",
  tr="Masaüstü uzak girdi için bir portal sunmuyor.")
# About box: the backend that sends the input (follows "Input: ")
T("Input: ", de="Eingabe: ", ar="الإدخال: ", cn="输入: ", cs="Vstup: ", el="Είσοδος: ",
  es="Entrada: ", fr="Entrée : ", hu="Bemenet: ", it="Input: ", jp="入力: ", kr="입력: ",
  nl="Invoer: ", pl="Wejście: ", pt="Entrada: ", tr="Girdi: ")
T("Wayland (virtual pointer)", de="Wayland (virtueller Zeiger)", ar="Wayland (مؤشر افتراضي)",
  cn="Wayland（虚拟指针）", cs="Wayland (virtuální ukazatel)", el="Wayland (εικονικός δείκτης)",
  es="Wayland (puntero virtual)", fr="Wayland (pointeur virtuel)", hu="Wayland (virtuális mutató)",
  it="Wayland (puntatore virtuale)", jp="Wayland（仮想ポインター）", kr="Wayland(가상 포인터)",
  nl="Wayland (virtuele aanwijzer)", pl="Wayland (wirtualny wskaźnik)",
  pt="Wayland (ponteiro virtual)", tr="Wayland (sanal işaretçi)")
T("Desktop portal (remote desktop input)", de="Desktop-Portal (Ferneingabe)",
  ar="بوابة سطح المكتب (إدخال سطح المكتب البعيد)", cn="桌面门户（远程桌面输入）",
  cs="Portál prostředí (vzdálený vstup)", el="Πύλη επιφάνειας εργασίας (απομακρυσμένη είσοδος)",
  es="Portal del escritorio (entrada remota)", fr="Portail du bureau (saisie à distance)",
  hu="Asztali portál (távoli bemenet)", it="Portale del desktop (input remoto)",
  jp="デスクトップポータル（リモートデスクトップ入力）", kr="데스크톱 포털(원격 데스크톱 입력)",
  nl="Bureaubladportaal (invoer op afstand)", pl="Portal pulpitu (zdalne wejście)",
  pt="Portal da área de trabalho (entrada remota)", tr="Masaüstü portalı (uzak masaüstü girdisi)")
T("X11 through XWayland (X11 windows only)", de="X11 über XWayland (nur X11-Fenster)",
  ar="X11 عبر XWayland (نوافذ X11 فقط)", cn="通过 XWayland 的 X11（仅限 X11 窗口）",
  cs="X11 přes XWayland (jen okna X11)", el="X11 μέσω XWayland (μόνο παράθυρα X11)",
  es="X11 a través de XWayland (solo ventanas X11)", fr="X11 via XWayland (fenêtres X11 seulement)",
  hu="X11 XWaylanden át (csak X11-ablakok)", it="X11 tramite XWayland (solo finestre X11)",
  jp="XWayland 経由の X11（X11 ウィンドウのみ）", kr="XWayland를 통한 X11(X11 창만)",
  nl="X11 via XWayland (alleen X11-vensters)", pl="X11 przez XWayland (tylko okna X11)",
  pt="X11 via XWayland (só janelas X11)", tr="XWayland üzerinden X11 (yalnızca X11 pencereleri)")

# The libei backend as a package of its own
T("the libei backend is not installed",
  de="das libei-Backend ist nicht installiert",
  ar="الواجهة الخلفية libei غير مثبتة",
  cn="未安装 libei 后端",
  cs="backend libei není nainstalován",
  el="το backend libei δεν είναι εγκατεστημένο",
  es="el backend libei no está instalado",
  fr="le backend libei n'est pas installé",
  hu="a libei háttérrendszer nincs telepítve",
  it="il backend libei non è installato",
  jp="libei バックエンドがインストールされていません",
  kr="libei 백엔드가 설치되어 있지 않습니다",
  nl="de libei-backend is niet geïnstalleerd",
  pl="backend libei nie jest zainstalowany",
  pt="o backend libei não está instalado",
  tr="libei arka ucu kurulu değil")

PLACEHOLDER = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?[a-zA-Z%]")


def check_row(english, translations):
    codes = [code for _, code in LANGUAGES[1:]]
    missing = [code for code in codes if code not in translations]
    extra = [code for code in translations if code not in codes]
    if missing or extra:
        sys.exit(f"row {english!r}: missing {missing}, unknown {extra}")
    for code, text in translations.items():
        if not text:
            sys.exit(f"row {english!r}: empty {code} text")
        if PLACEHOLDER.findall(text) != PLACEHOLDER.findall(english):
            sys.exit(f"row {english!r}: {code} placeholders differ: {text!r}")
        if english.endswith(" ") != text.endswith(" "):
            sys.exit(f"row {english!r}: {code} trailing blank differs: {text!r}")


def build():
    lines = [str(len(LANGUAGES))]
    lines += [name for name, _ in LANGUAGES]
    lines += [code for _, code in LANGUAGES]
    keys = set()
    for english, translations in TEXTS:
        if english in keys:
            sys.exit(f"duplicate key {english!r}: only the first would ever be used")
        keys.add(english)
        check_row(english, translations)
        row = [english] + [translations[code] for _, code in LANGUAGES[1:]]
        for text in row:
            if "\r" in text or "\n" in text:
                sys.exit(f"line break in {text!r}")
        lines += row
    return "\r\n".join(lines) + "\r\n"


if __name__ == "__main__":
    target = pathlib.Path(__file__).resolve().parent.parent / "data" / "transl.dt"
    if len(sys.argv) > 1:
        target = pathlib.Path(sys.argv[1])
    target.write_bytes(build().encode("utf-8"))
    print(f"{target}: {len(LANGUAGES)} languages, {len(TEXTS)} texts")
