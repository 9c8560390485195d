# The scripted SMTP peer of the mail library's tests drives the window's sending too.
target_sources(tests_mail_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/mail/smtppeer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/mail/smtppeer.h)
