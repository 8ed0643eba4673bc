#!/usr/bin/perl
# Mends two faults of the man pages Doxygen 1.9 writes, in place: usage: mend_man_pages.pl DIR
#
# - Code blocks (.nf ... .fi) carry the code's backslashes raw, so troff reads `printf("\n")` as
#   the number register `\n"` and prints `printf("0)`. Doxygen's own escapes there are `\&` and
#   the font changes `\fB` / `\fP` of linked names; every other backslash becomes `\e`, troff's
#   printable backslash.
# - A Markdown table comes out as one line of cells run together (three spaces after each cell,
#   one more after each row). Each such line becomes one tagged paragraph per row: the row's
#   first cell as the tag, then each other cell on its own line, after its column's heading
#   when the table has more than two columns.
use strict;
use warnings;

my $dir = shift or die "usage: $0 MAN_DIR\n";
opendir(my $listing, $dir) or die "$dir: $!\n";
my @pages = grep { /\.3$/ } readdir $listing;
closedir $listing;

sub table_rows {
    my ($line) = @_;
    chomp $line;
    $line =~ s/   $//;
    my @rows = map { [ split /   /, $_ ] } split /    /, $line;
    my $heading = shift @rows;
    my $out = '';
    for my $row (@rows) {
        my @cells = @$row;
        # An empty leading cell leaves no text before its three spaces.
        unshift @cells, '' while @cells < @$heading;
        $out .= ".TP\n" . shift(@cells) . "\n";
        for my $k (0 .. $#cells) {
            $out .= ".br\n" if $k > 0;
            my $label = @$heading > 2 ? "\\fI" . ($heading->[ $k + 1 ] // '') . "\\fP: " : '';
            $out .= $label . $cells[$k] . "\n";
        }
    }
    return $out;
}

for my $page (@pages) {
    my $path = "$dir/$page";
    open(my $in, '<', $path) or die "$path: $!\n";
    my @lines = <$in>;
    close $in;
    next if @lines && $lines[0] =~ /^\.so /;
    my ($code, $changed, $out) = (0, 0, '');
    for my $line (@lines) {
        my $was = $line;
        if ($line =~ /^\.nf\b/) {
            $code = 1;
        } elsif ($line =~ /^\.fi\b/) {
            $code = 0;
        } elsif ($code) {
            $line =~ s/\\(?!&|f[BIPRC])/\\e/g;
        } elsif ($line !~ /^[.']/ && $line =~ /\S   \n$/ && $line =~ /\S    \S/) {
            $line = table_rows($line);
        }
        $changed ||= $line ne $was;
        $out .= $line;
    }
    next unless $changed;
    open(my $w, '>', $path) or die "$path: $!\n";
    print $w $out;
    close $w;
}
