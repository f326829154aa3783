# The deeds and documents card screens, driven through their controls, their
# files read back byte by byte; the dialogs the three card screens open.
fascivo_add_test(test_atti_altri SOURCES test_atti_altri.cpp GUI)

# Through the accessibility bus, on a virtual display of its own: a deed typed,
# duplicated, flagged and saved, the file compared field by field.
if(XVFB_PROGRAM AND DBUS_RUN_SESSION AND EXISTS /usr/libexec/at-spi-bus-launcher)
    add_test(NAME accessibility_deeds
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/accessibility/run_a11y.sh ${FASCIVO_PROGRAM_DIR} deeds_a11y.py)
    set_tests_properties(accessibility_deeds PROPERTIES TIMEOUT 180)
endif()

# The same for the documents: the date of production taken from the calendar
# by a key press, every field typed, the flag ticked, the card saved and
# corrected in place, the file compared field by field.
if(XVFB_PROGRAM AND DBUS_RUN_SESSION AND EXISTS /usr/libexec/at-spi-bus-launcher)
    add_test(NAME accessibility_documents
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/accessibility/run_a11y.sh ${FASCIVO_PROGRAM_DIR} documents_a11y.py)
    set_tests_properties(accessibility_documents PROPERTIES TIMEOUT 180)
endif()
