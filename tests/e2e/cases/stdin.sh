# The last line has no line end; it runs all the same.
printf 'echo piped one\nset x 1; echo piped "two;three"\nquit' > in.txt
run < in.txt
expect_status 0
expect_line "piped one "
expect_line "piped two;three "
# A zero byte ends its line; the lines after it run.
printf 'echo a\0b\necho after zero\nquit\n' > in.txt
run < in.txt
expect_status 0
expect_line "a "
expect_line "after zero "
# A line too long for the command buffer is dropped with a message and
# the next lines run at once.
{ printf 'echo '; head -c 4000000 /dev/zero | tr '\0' x; printf '\necho after long\nquit\n'; } > in.txt
run < in.txt
expect_status 0
expect_line "read overflow: a line of more than 65534 bytes is dropped"
expect_line "after long "
