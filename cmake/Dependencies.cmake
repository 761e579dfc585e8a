# Dependencies.cmake — the system libraries, as imported targets named ks::*.
# Every one comes from a Debian package that scripts/setup-deps installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json REQUIRED)

pkg_check_modules(LUA      REQUIRED IMPORTED_TARGET lua5.3)
pkg_check_modules(CJSON    REQUIRED IMPORTED_TARGET lua5.3-cjson)
pkg_check_modules(SQLITE   REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(PROTOBUF REQUIRED IMPORTED_TARGET protobuf)
pkg_check_modules(DEFLATE  REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(LIBZIP   REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(CRYPTO   REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(CURL     REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PUGIXML  REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(SNDFILE  REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(ZLIB     REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(PCRE2    REQUIRED IMPORTED_TARGET libpcre2-32)
find_program(PROTOC protoc REQUIRED)

add_library(ks::lua      ALIAS PkgConfig::LUA)
add_library(ks::cjson    ALIAS PkgConfig::CJSON)
add_library(ks::sqlite   ALIAS PkgConfig::SQLITE)
add_library(ks::protobuf ALIAS PkgConfig::PROTOBUF)
add_library(ks::deflate  ALIAS PkgConfig::DEFLATE)
add_library(ks::zip      ALIAS PkgConfig::LIBZIP)
add_library(ks::crypto   ALIAS PkgConfig::CRYPTO)
add_library(ks::curl     ALIAS PkgConfig::CURL)
add_library(ks::pugixml  ALIAS PkgConfig::PUGIXML)
add_library(ks::sndfile  ALIAS PkgConfig::SNDFILE)
add_library(ks::zlib     ALIAS PkgConfig::ZLIB)
add_library(ks::pcre2    ALIAS PkgConfig::PCRE2)
add_library(ks::json     ALIAS nlohmann_json::nlohmann_json)

# Header-only libraries.
add_library(ks_asio INTERFACE)
target_compile_definitions(ks_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(ks_asio INTERFACE Threads::Threads)
add_library(ks::asio ALIAS ks_asio)

add_library(ks_stb INTERFACE)
target_include_directories(ks_stb INTERFACE /usr/include/stb)
add_library(ks::stb ALIAS ks_stb)

# Debian builds cpp-httplib as a shared library (with OpenSSL and zlib).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(ks::httplib ALIAS PkgConfig::HTTPLIB)
