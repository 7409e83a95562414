# The one message function of the windows: the error reporter's box, its sink, the message table.
tavrix_test(widgets_show_message
  SOURCES ShowMessage_test.cpp
  LIBS tavrix_widgets)
