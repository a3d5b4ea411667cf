# kivo_add_wayland_protocols(<target> <protocol.xml>...): a static library
# holding the client glue that wayland-scanner makes from each protocol file
# at build time; users include "<name>-client-protocol.h".
function(kivo_add_wayland_protocols TARGET)
  set(OUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/${TARGET})
  file(MAKE_DIRECTORY ${OUT_DIR})
  set(GENERATED)
  foreach(XML ${ARGN})
    get_filename_component(BASE ${XML} NAME_WE)
    set(HEADER ${OUT_DIR}/${BASE}-client-protocol.h)
    set(CODE ${OUT_DIR}/${BASE}-protocol.c)
    add_custom_command(OUTPUT ${HEADER}
      COMMAND ${KIVO_WAYLAND_SCANNER} client-header ${XML} ${HEADER}
      DEPENDS ${XML} VERBATIM)
    add_custom_command(OUTPUT ${CODE}
      COMMAND ${KIVO_WAYLAND_SCANNER} private-code ${XML} ${CODE}
      DEPENDS ${XML} VERBATIM)
    list(APPEND GENERATED ${HEADER} ${CODE})
  endforeach()
  add_library(${TARGET} STATIC ${GENERATED})
  target_include_directories(${TARGET} SYSTEM PUBLIC ${OUT_DIR})
  target_link_libraries(${TARGET} PUBLIC PkgConfig::KivoWaylandClient)
endfunction()
