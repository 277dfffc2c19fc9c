# The script language: expressions, value resolution, the cipher's forms and the text encodings.
kolvex_add_fuzz_target(expression SOURCES expression/expression_fuzz.cpp LIBRARIES kolvex_expression)
kolvex_add_fuzz_target(value_resolution SOURCES value_resolution/value_resolution_fuzz.cpp LIBRARIES kolvex_variables)
kolvex_add_fuzz_target(cipher SOURCES cipher/cipher_fuzz.cpp LIBRARIES kolvex_cipher)
kolvex_add_fuzz_target(text_encodings SOURCES text_encodings/text_encodings_fuzz.cpp LIBRARIES kolvex_cipher)
kolvex_add_fuzz_target(dialog_design SOURCES dialog_design/dialog_design_fuzz.cpp LIBRARIES kolvex_dialog_design)
# The message catalogues of the translation lookup.
kolvex_add_fuzz_target(message_catalog SOURCES message_catalog/message_catalog_fuzz.cpp LIBRARIES kolvex_translation)
