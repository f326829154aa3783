# Search screens, pending lists and the register summary.
fascivo_add_test(test_retrieval_core SOURCES retrieval/test_retrieval_core.cpp retrieval/ArchiveWriter.h
                 LIBS fascivo_core)
fascivo_add_test(test_retrieval_screens SOURCES retrieval/test_retrieval_screens.cpp retrieval/ArchiveWriter.h
                 LIBS fascivo_report_test_support GUI)
