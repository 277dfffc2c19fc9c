# The code snippets' ini file.
