# What every shipped binary gets: the suite's version block (unless its own resources
# carry one), the application manifest for programs, and after linking a separate
# debug file beside it while the binary itself is stripped and points to that file.
#   corvo_shipped(TARGET [DESCRIPTION text] [LANGUAGE lang sublang codepage-block]
#                 [MANIFEST])
set(CORVO_SHIPPING_DIR ${CMAKE_SOURCE_DIR}/resources/shipping)

function(corvo_shipped target)
    cmake_parse_arguments(SHIP "MANIFEST" "DESCRIPTION" "LANGUAGE" ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(SHIP_FILE_NAME ${target}.exe)
        set(SHIP_FILE_TYPE VFT_APP)
    else()
        set(SHIP_FILE_NAME ${target}.dll)
        set(SHIP_FILE_TYPE VFT_DLL)
    endif()
    set(SHIP_INTERNAL_NAME ${target})
    if(NOT SHIP_LANGUAGE)
        set(SHIP_LANGUAGE LANG_ENGLISH SUBLANG_ENGLISH_US 040904b0 "0x409, 1200")
    endif()
    list(GET SHIP_LANGUAGE 0 SHIP_LANGUAGE_ID)
    list(GET SHIP_LANGUAGE 1 SHIP_SUBLANGUAGE)
    list(GET SHIP_LANGUAGE 2 SHIP_STRING_BLOCK)
    list(GET SHIP_LANGUAGE 3 SHIP_TRANSLATION)
    set(SHIP_LANGUAGE ${SHIP_LANGUAGE_ID})
    set(SHIP_VERSION_COMMAS
        "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    set(SHIP_MANIFEST_LINE "")
    if(SHIP_MANIFEST)
        # Resource type 24 (RT_MANIFEST), id 1: the manifest Windows applies to a process.
        set(SHIP_MANIFEST_LINE "1 24 \"${CORVO_SHIPPING_DIR}/application.manifest\"")
    endif()

    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_shipping.rc)
    if(SHIP_DESCRIPTION)
        configure_file(${CORVO_SHIPPING_DIR}/version.rc.in ${rc} @ONLY)
    else()
        # The binary's own resources carry its version block: only the manifest here.
        file(CONFIGURE OUTPUT ${rc} CONTENT
             "#include <windows.h>\nLANGUAGE ${SHIP_LANGUAGE}, ${SHIP_SUBLANGUAGE}\n${SHIP_MANIFEST_LINE}\n" @ONLY)
    endif()
    # Linked as an object (not from a library) so it takes the runtime's place.
    target_sources(${target} PRIVATE ${rc} $<TARGET_OBJECTS:terminate_handler>)
    if(SHIP_MANIFEST)
        set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${CORVO_SHIPPING_DIR}/application.manifest)
    endif()

    # The debug information goes to NAME.debug beside the binary; the stripped binary
    # names it (and its checksum) for debuggers. objcopy and strip stamp the PE header
    # with the current time unless SOURCE_DATE_EPOCH says otherwise: 0, like the linker.
    set(tool ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${tool} ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
        COMMAND ${tool} ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
        COMMAND ${tool} ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()
