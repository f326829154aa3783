fascivo_add_test(test_attachments SOURCES test_attachments.cpp GUI)
