#include "sort_cases.h"

using namespace std::string_literals;

const std::vector<sort_case> SORT_CASES = {
    {"EmptyFile", "", ""},
    {"OnlyCommentsAndEmptyLines", "# a\n\n#\n\n", ""},
    {"SkipsCommentsAndEmptyLines",
     "# fruit\n\nbanana\napple\n\n# more\ncherry\n", "apple\nbanana\ncherry\n"},
    {"ByteOrder", "key\nkey word\nkey\t\nkeys\napple\nZebra\n\xff\n\x80\n~\n",
     "Zebra\napple\nkey\t\nkey\nkey word\nkeys\n~\n\x80\n\xff\n"},
    // Read a slot's worth at a time while one is buffered, and byte by byte
    // near the end: a line of two hashes at the start and at the end.
    {"EveryLineStartingWithHashIsAComment",
     "##x\nb\n#" + std::string(70, '!') + "\n# \n#\n##y\n", "b\n"},
    {"BlanksAndHashKept", "b\n #not a comment\n  \n\t\n",
     "\t\n  \n #not a comment\nb\n"},
    {"DuplicatesAllKept", "b\na\nb\na\nb\n", "a\na\nb\nb\nb\n"},
    {"LastLineWithoutLineFeedGetsOneWhenFollowed", "b\na", "a\nb\n"},
    {"GreatestWithoutLineFeedEndsOutput", "a\nz", "a\nz"},
    {"LastLineWithoutLineFeedBeforeItsLongerKin", "z\nz\t\nz\tx\nz",
     "z\nz\t\nz\tx\nz\n"},
    {"NulCutRecordGetsLineFeed", "b\nab\0cd\n\0\n"s, "\nab\nb\n"},
    // A line whose first byte is NUL is a keyword with no bytes, not an
    // empty line: it comes out as an empty line, but for the one written
    // last, which writes nothing.
    {"NulFirstLinesComeOutAsEmptyLines", "b\n\0x\n# c\n\0y\n"s, "\n\nb\n"},
    {"NulFirstLinesAloneEndWithoutALineFeed", "\0x\n\0y\n"s, "\n"},
    {"NulFirstLineAloneWritesNothing", "\0x\n"s, ""},
    {"SixtyTwoBytesAndLineFeedFit", std::string(62, 'k') + "\nb\n",
     "b\n" + std::string(62, 'k') + "\n"},
    {"EmptyLineFirst", "\nb\na\n", "a\nb\n"},
    // Byte-order marks count only at the very start of a file.
    {"MarksAfterTheStartAreKeywordBytes",
     "b\n\xEF\xBB\xBF"
     "a\n\xFF\xFE\n\xFE\xFF\n",
     "b\n\xEF\xBB\xBF"
     "a\n\xFE\xFF\n\xFF\xFE\n"},
    {"OneByteOfAUtf16MarkStartsAKeyword", "\xFF\nb\n\xFE\n", "b\n\xFE\n\xFF\n"},
    // Only the mark tells UTF-16: without it, b and a on lines of their own
    // are bytes like any others, each line cut at its first NUL.
    {"Utf16WithoutItsMarkIsReadAsBytes", "b\0\n\0a\0\n\0"s, "\n\nb"},
    {"BigEndianUtf16WithoutItsMarkIsReadAsBytes", "\0b\0\n\0a\0\n"s, "\n"},
};
