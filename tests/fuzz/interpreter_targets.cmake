# The script language: expressions, value resolution, the cipher's forms and the text encodings.
kolvex_add_fuzz_target(expression SOURCES expression/expression_fuzz.cpp LIBRARIES kolvex_expression)
