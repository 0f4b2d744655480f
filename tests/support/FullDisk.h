#pragma once

#include <QString>

// A real full file system for a test: a 64 KiB tmpfs mounted in a private user and mount
// namespace (`unshare -rm`, no root needed where user namespaces are allowed). The mount exists
// only inside the namespace, so the test runs there as a new run of this test program:
//
//   TEST_F(Writes, ...)
//   {
//       if (!FullDisk::inside())
//           return FullDisk::rerunInside();
//       ... FullDisk::folder() is the small file system; FullDisk::fill() fills it ...
//   }
//
// rerunInside() runs the current test again inside the namespace and fails when that run
// fails; where no such mount can be made, it says why and skips the test.
namespace FullDisk {

bool inside();
QString folder();
void rerunInside();
// Takes every free byte of the file system; true when not one more byte can be written. With
// `room` (whole pages of 4096 bytes, tmpfs's unit) that many bytes stay free, so that a write
// of more fits only in part.
bool fill(qint64 room = 0);

} // namespace FullDisk
