# The Windows build's tests run where it is built: under Wine when cross-built, in a prefix of
# the build's own. GoogleTest comes from Debian's sources, built by the same compiler.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(orvel_wine_prefix "${PROJECT_BINARY_DIR}/wine-prefix")
    set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine_run" "${orvel_wine_prefix}"
        "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
    # Made before any test program is run, the engine's listing of its tests at build time too.
    add_custom_target(wine_prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --prepare VERBATIM)
endif()

set(ORVEL_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources for a build whose compiler has no GoogleTest (Debian: googletest)")
if(CMAKE_CROSSCOMPILING AND EXISTS "${ORVEL_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    include(FetchContent)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    # Every find_package(GTest) after this one finds these targets.
    FetchContent_Declare(GTest SOURCE_DIR "${ORVEL_GOOGLETEST_SOURCE_DIR}" OVERRIDE_FIND_PACKAGE)
    FetchContent_MakeAvailable(GTest)
endif()
