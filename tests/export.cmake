# Spreadsheet export: the document and the grid model on their own, then the
# three export screens with the questions, failures and the office suite's view
# of the file (where one is installed).
fascivo_add_test(test_spreadsheet SOURCES export/test_spreadsheet.cpp export/ArchiveBytes.h LIBS fascivo_core)
fascivo_add_test(test_export SOURCES export/test_export.cpp export/ArchiveBytes.h GUI)
