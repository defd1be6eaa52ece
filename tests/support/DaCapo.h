#pragma once
// The cases of a test program run one after the other in one process: whatever process-wide
// state a case changes (the program's global values, the clock, the program folder and name, the
// replaced boxes, launcher and spreadsheet bridge, the configuration folder, the current folder)
// is put back as it was before the next case starts, so no case depends on the ones before it.
namespace testsupport
{

// Installed by the tests' main, once.
void ogniTestDaCapo();

} // namespace testsupport
