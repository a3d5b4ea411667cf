#pragma once
#include <cstdint>

// Failures for tests to put in WriteWholeFile's way, and what it did:
// while an object lives, every whole-file write of the process meets the
// failures it asks for (the last one made wins over earlier ones).
class TWriteFaults {
 public:
  TWriteFaults();
  ~TWriteFaults();
  TWriteFaults(const TWriteFaults&) = delete;
  TWriteFaults& operator=(const TWriteFaults&) = delete;

  // The n-th write call (from 1, counted over all files) finds the disk
  // full; 0 for none.
  int FailAtWrite = 0;
  // The flush to the disk finds the disk full.
  bool FailAtFlush = false;
  // The rename over the target fails.
  bool FailAtRename = false;

  int Writes = 0;   // write calls attempted
  int Renames = 0;  // renames attempted

  static TWriteFaults* Active();

 private:
  TWriteFaults* FPrevious;
};
