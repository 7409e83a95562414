# The message table against its golden texts.
tavrix_test(model_message_table SOURCES MessageTable_test.cpp LIBS tavrix_model)
