# The exit clean-up of the engine exchange files.
tavrix_test(app_exchange_files SOURCES ExchangeFiles_test.cpp LIBS tavrix_app)
