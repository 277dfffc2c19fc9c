# What servers and files send: FTP listings, mail messages, connection strings, telnet bytes, pictures.
