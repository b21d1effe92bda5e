# The translated resources of a binary: tools/rc_translate.py copies every dialog, menu
# and string table of the English script (and of the .rc files it includes) once per
# language of resources/po, with the texts of LANG.po. Untranslated texts are listed as
# warnings and stay English.
#   corvo_translated_resources(TARGET ENGLISH_RC RESOURCE_HEADER)
# The texts of every language also go to build/translations/TARGET_texts.inc, which the
# tests compare with what the binary carries.
find_program(CORVO_PYTHON3 python3 REQUIRED)
set(CORVO_PO_DIR ${CMAKE_SOURCE_DIR}/resources/po)
set(CORVO_TEXT_TABLES ${CMAKE_BINARY_DIR}/translations)

function(corvo_translated_resources target english header)
    get_filename_component(folder ${english} DIRECTORY)
    file(GLOB scripts CONFIGURE_DEPENDS ${folder}/*.rc)
    file(GLOB translations CONFIGURE_DEPENDS ${CORVO_PO_DIR}/*.po)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_translated.rc)
    set(table ${CORVO_TEXT_TABLES}/${target}_texts.inc)
    add_custom_command(OUTPUT ${output} ${table}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CORVO_TEXT_TABLES}
        COMMAND ${CORVO_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/rc_translate.py ${english} ${CORVO_PO_DIR} ${output}
                --table ${table} --defines ${header}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/rc_translate.py ${scripts} ${translations} ${header}
        COMMENT "Translating the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    add_custom_target(${target}_texts DEPENDS ${table})
endfunction()
