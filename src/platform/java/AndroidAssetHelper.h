// AndroidAssetHelper — the simulated Java class through which the host reads
// the assets packed into an Android application.
//
// On a device the in-app game files live inside the application package and
// are no plain directory; the host reaches them only through two static Java
// methods of a helper class:
//
//   boolean isAssetExists(String path)   whether an asset file of that path exists
//   byte[]  getAssetBytes(String path)   its bytes; a missing asset throws
//                                        java.io.FileNotFoundException
//
// Here the package's assets are a directory on disk.  Paths are relative to
// it, as asset paths are; an absolute path or one with a ".." component
// names no asset (isAssetExists answers false, getAssetBytes throws), so no
// caller can read outside the directory through the helper.  A null path
// throws java.lang.NullPointerException, as the Java side would.
//
// The program and tests install the class; the host only calls it.
#pragma once

#include <filesystem>
#include <string_view>

namespace java {

// Defines (or redefines) `className` in the Registry, backed by `assetsDirectory`.
void defineAndroidAssetHelper(std::string_view className, std::filesystem::path assetsDirectory);

}  // namespace java
