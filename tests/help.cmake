# Guide topics, the guide, information and splash windows, and the user guide
# that the build writes into the program folder.
fascivo_add_test(test_help SOURCES test_help.cpp GUI)

find_program(PDFTOTEXT_PROGRAM pdftotext)
fascivo_add_test(test_guide_pdf SOURCES test_guide_pdf.cpp LIBS fascivo_core)
target_compile_definitions(test_guide_pdf PRIVATE
    GUIDE_PDF="${FASCIVO_PROGRAM_DIR}/Guida.pdf"
    PDFTOTEXT="$<IF:$<BOOL:${PDFTOTEXT_PROGRAM}>,${PDFTOTEXT_PROGRAM},pdftotext>")
add_dependencies(test_guide_pdf fascivo_guide)
