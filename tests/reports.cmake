# Report engine, card prints and list reports. The printouts are read back
# from their PDF files with pdftotext (poppler-utils).
add_library(fascivo_report_test_support STATIC reports/PdfText.cpp reports/PdfText.h)
target_include_directories(fascivo_report_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/reports)
target_link_libraries(fascivo_report_test_support PUBLIC Qt6::Core)

fascivo_add_test(test_report_engine SOURCES reports/test_report_engine.cpp
                 LIBS fascivo_core fascivo_report_test_support)
fascivo_add_test(test_card_print SOURCES reports/test_card_print.cpp LIBS fascivo_report_test_support GUI)
fascivo_add_test(test_list_report SOURCES reports/test_list_report.cpp LIBS fascivo_report_test_support GUI)
