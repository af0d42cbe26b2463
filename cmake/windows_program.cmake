# A Windows program as the folder holds it: its icon and version (packaging/windows/), a window
# program without a console, and beside it the Qt DLLs it links, the two plugins it loads and
# the compiler's runtime.
function(orvel_windows_program target)
    target_link_libraries(${target} PRIVATE windows_resources)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    install(TARGETS ${target} RUNTIME DESTINATION .)
    install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets RUNTIME DESTINATION .)
    install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin
            LIBRARY DESTINATION platforms RUNTIME DESTINATION platforms)
    # Qt 6.7 moved the Vista style into a plugin that holds the Windows 11 style too.
    if(TARGET Qt6::QModernWindowsStylePlugin)
        set(style_plugin Qt6::QModernWindowsStylePlugin)
    else()
        set(style_plugin Qt6::QWindowsVistaStylePlugin)
    endif()
    install(IMPORTED_RUNTIME_ARTIFACTS ${style_plugin}
            LIBRARY DESTINATION styles RUNTIME DESTINATION styles)
    if(MINGW)
        # The compiler's runtime, which Qt's DLLs link too: the stripped copies beside Qt's
        # DLLs, else the compiler's own.
        foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            set(found "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}/${dll}")
            if(NOT EXISTS "${found}")
                execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                                OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
            endif()
            if(NOT EXISTS "${found}")
                message(FATAL_ERROR "The MinGW runtime ${dll} was not found")
            endif()
            install(FILES "${found}" DESTINATION .)
        endforeach()
    elseif(MSVC)
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
        include(InstallRequiredSystemLibraries)
    endif()
endfunction()
