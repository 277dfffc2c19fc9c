# What servers and files send: FTP listings, mail messages, connection strings, telnet bytes, pictures.
kolvex_add_fuzz_target(ftp_listing SOURCES ftp_listing/ftp_listing_fuzz.cpp LIBRARIES kolvex_commands_pure)
kolvex_add_fuzz_target(mail_message SOURCES mail_message/mail_message_fuzz.cpp LIBRARIES kolvex_mail_message)
kolvex_add_fuzz_target(connection_string SOURCES connection_string/connection_string_fuzz.cpp LIBRARIES kolvex_connection_strings)
kolvex_add_fuzz_target(telnet SOURCES telnet/telnet_fuzz.cpp LIBRARIES kolvex_telnet_protocol)
kolvex_add_fuzz_target(bitmap SOURCES bitmap/bitmap_fuzz.cpp LIBRARIES kolvex_ui_rules)
kolvex_add_fuzz_target(jpeg SOURCES jpeg/jpeg_fuzz.cpp LIBRARIES kolvex_jpeg_file)
