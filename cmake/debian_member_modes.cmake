# Run by CPack on the Debian package it has just written, before it writes
# the package's SHA-256: CPack gives each member of the package's ar archive
# the mode of the file it wrote the member from, which the umask decides.
# Every member gets mode 0644 in its header here, as dpkg-deb gives them,
# and nothing else changes. perl comes with dpkg-dev, which the package
# build needs anyway.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND perl -e [=[
      open(my $deb, "+<:raw", $ARGV[0]) or die "$ARGV[0]: $!\n";
      my ($magic, $header);
      read($deb, $magic, 8) == 8 && $magic eq "!<arch>\n"
        or die "$ARGV[0]: not an ar archive\n";
      my $at = 8;
      while (read($deb, $header, 60) == 60) {
        my $size = substr($header, 48, 10) + 0;
        seek($deb, $at + 40, 0);
        print $deb sprintf("%-8s", "100644");
        $at += 60 + $size + $size % 2;
        seek($deb, $at, 0);
      }
      close($deb) or die "$ARGV[0]: $!\n";
    ]=] "${package}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
