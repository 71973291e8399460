/*
 * Feeds exchange texts to TJGdata and checks the counts, entity arrays and current attributes that
 * result. Text enters by three ways: OpenTempFile reads a file in pieces, ReadTempBytes takes raw
 * bytes, and ReadTempText takes UTF-16 that is already decoded. Where expected values are too many
 * to write out, the same input is read two ways and the Reemitted results are compared. Repeated
 * reads into one object add to what it holds, and attribute lines act on the entities after them,
 * so the order of lines matters in the inputs.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "AttrContextView.h"
#include "JwwGaibu.h"
#include "LineSplitter.h"
#include "Platform.h"
#include "ReaderProbe.h"
#include "TestSupport.h"

using namespace std::string_literals;

using namespace tarvik;
using tarvik::test::Read;
using tarvik::test::Reemitted;
using tarvik::test::TempDir;
using tarvik::test::WriteBytes;

TEST(ExchangeObject, DefaultsOfANewObject) {
    TJGdata jg;
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_EQ(jg.IPointN, 0);
    // Later checks index this array directly, hence ASSERT. Valid indexes run from 0 to 99.
    ASSERT_EQ(jg.IPoints.size(), 100u);
    for (const auto& p : jg.IPoints) EXPECT_FALSE(p.flg);
    EXPECT_EQ(jg.EntSunLine.x2, 1.0);
    EXPECT_EQ(jg.EntSunLine.att.Col, 1);
    EXPECT_EQ(jg.EntSunLine.att.Ltp, 1);
    // The view supplies a default name while CurFont is still empty, so an empty CurFont means
    // that no font line was read, not that there is no font.
    EXPECT_EQ(AttrContextView{jg}.Font(), u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");
    EXPECT_TRUE(jg.CurFont.empty());
    EXPECT_EQ(jg.ZumenXsize, 1189.0);
    EXPECT_EQ(jg.Mojisyu[10].mc, 2);
    EXPECT_EQ(jg.LGrpScale[15], 1.0);
}

TEST(ExchangeObject, ArraysGrowInBlocksOfAThousand) {
    TJGdata jg;
    // Exactly one block is filled here; the array must not grow until the next line arrives.
    for (int i = 0; i < 1000; ++i) Read(jg, "0 0 1 " + std::to_string(i));
    EXPECT_EQ(jg.EntLine.size(), 1000u);
    EXPECT_EQ(jg.EntNo.size(), 1000u);
    // Entity 1001 no longer fits, so a second block is added: the count becomes 1001 while the
    // size jumps to 2000. Code that walks the array must go by EntLineN, not by size().
    Read(jg, "0 0 1 1");
    EXPECT_EQ(jg.EntLineN, 1001);
    EXPECT_EQ(jg.EntLine.size(), 2000u);
    EXPECT_EQ(jg.EntLine[1999].x2, 0.0);  // zero-filled beyond the count
    // Gives the outgoing side something to hold, so that the zero counts after DataFree are more
    // than those of a new object.
    jg.S_PLineSet(0, 0, 1, 1);
    jg.SendMem(u"lg0");
    jg.DataFree();
    // Each count goes with its array: none covers entries that are not there.
    EXPECT_TRUE(jg.EntLine.empty() && jg.EntNo.empty() && jg.IPoints.empty());
    EXPECT_EQ(jg.EntLineN, 0);
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_EQ(jg.IPointN, 0);
    EXPECT_EQ(jg.t_PLineN, 0);
    EXPECT_EQ(jg.t_MemN, 0);
    // With the counts at zero the encoder has no entries to visit in the emptied arrays, and only
    // the closing line is left.
    EXPECT_EQ(jg.EncodeTempFile(), "hq\r\n");
}

TEST(ExchangeObject, RecordOperations) {
    TJGdata jg;
    // The attribute lines come first because an entity takes the values in force when its own line
    // is read.
    Read(jg, "z3\nhhp7\nlg2\nly3\nlc4\nlt5\nlw6\n0 0 1 1");
    const TJwwEntAttr& a = jg.EntLine[0].att;
    EXPECT_EQ(a.IPNo, 7);
    // z3 sets bit 2, counted from 0: 1 << (3 - 1) = 4.
    EXPECT_EQ(a.Attr, 4);
    EXPECT_EQ(a.LGrp, 2);
    EXPECT_EQ(a.Wid, 6);
}

TEST(Reader, FileEncodingsAndMojiCode) {
    TempDir dir;
    struct Case {
        std::string bytes;
        bool mojiCode;
    };
    // The same two lines in four encodings, where U+56F3 is E5 9B B3, F3 56, 56 F3 or 90 7D. The
    // breaks differ too (CR LF, LF, CR), and in the last three cases the final line has none and
    // must still be read.
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "file=\xE5\x9B\xB3\r\nhp1 1 2\r\n"s,
         true},
        {"\xFF\xFE"
         "f\0i\0l\0e\0=\0\xF3\x56\r\0\n\0h\0p\0\x31\0 \0\x31\0 \0\x32\0"s,
         false},
        {"\xFE\xFF"
         "\0f\0i\0l\0e\0=\x56\xF3\0\n\0h\0p\0\x31\0 \0\x31\0 \0\x32"s,
         false},
        {"file=\x90\x7D\rhp1 1 2"s, false},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.File("JWC_TEMP.TXT"), c.bytes);
        TJGdata jg;
        // False comes back although the contents arrive, so the result must not be taken as
        // telling whether the file was read.
        EXPECT_FALSE(jg.OpenTempFile(dir.File16("JWC_TEMP.TXT")));
        // Set only by the UTF-8 mark; both UTF-16 forms leave it false, as does the file without a
        // mark.
        EXPECT_EQ(jg.MojiCode, c.mojiCode);
        EXPECT_EQ(jg.ZumenFile, u"\u56F3");
        EXPECT_EQ(jg.IPoints[1].y, 2);
    }
    TJGdata missing;
    // A file that is not there is no error to catch: the object simply stays without points.
    missing.OpenTempFile(dir.File16("none.txt"));
    EXPECT_EQ(missing.IPointN, 0);
}

TEST(Reader, NulEndsTheTextAndLineBreaksOfEveryKind) {
    TJGdata jg;
    using namespace std::string_literals;
    // The s suffix keeps the NUL and hp5 in the string. A plain literal would be cut at the NUL
    // while being converted, and the test would pass without the reader seeing either.
    jg.ReadTempText(u"hp1 1 1\rhp2 2 2\nhp3 3 3\r\n\r\nhp4 4 4\0hp5 5 5"s);
    EXPECT_EQ(jg.IPointN, 4);
    EXPECT_FALSE(jg.IPoints[5].flg);
}

TEST(Reader, LinesAcrossThePiecesOfALargeFile) {
    // The file is read in pieces of this size; whatever stands across the
    // border between two pieces must read as it would in one piece.
    constexpr size_t kPiece = size_t{1} << 18;
    struct Case {
        const char* name;
        std::string across;  // placed so that the border falls after its first byte
        bool utf8;
    };
    const Case cases[] = {
        {"CR LF", "\r\nhp2 2 2\r\n", false},
        {"lone CR", "\rhp2 2 2\r\n", false},
        {"number", "12 13 14\r\nhp2 2 2\r\n", false},
        {"CP932 character", "\x90\x7D\r\nhp2 2 2\r\n", false},
        {"UTF-8 character", "\xE5\x9B\xB3\r\nhp2 2 2\r\n", true},
        {"NUL", "\0hp2 2 2\r\n"s, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three bytes of the mark count towards the size, so the border falls at the same file
        // offset in both encodings.
        std::string bytes = c.utf8 ? "\xEF\xBB\xBF" : "";
        while (bytes.size() < kPiece - 40) bytes += "0 0 1 1\r\n";
        bytes += "ch 0 0 1 0 \"";
        // Fills up to kPiece - 1 bytes, which makes the first byte of the case the last one of the
        // first piece. The loop stops between kPiece - 40 and kPiece - 32 and the text's opening
        // adds 12, so 19 to 27 letters are needed and the subtraction cannot wrap.
        bytes.append(kPiece - 1 - bytes.size(), 'x');
        bytes += c.across;
        for (int k = 0; k < 3000; ++k) bytes += "ci 1 2 3\r\n";  // on into a third piece
        WriteBytes(dir.File("JWC_TEMP.TXT"), bytes);

        // Read in pieces from the file, against the whole text decoded first.
        TJGdata streamed, whole;
        streamed.OpenTempFile(dir.File16("JWC_TEMP.TXT"));
        std::u16string text;
        // ReadTempText gets bare UTF-16 and has no mark to go by, so the flag is carried over by
        // hand from the encoding that was found.
        whole.MojiCode = DecodeFileBytes(bytes, text, &DecodeLegacy) == TextEncoding::Utf8Bom;
        whole.ReadTempText(text);
        ASSERT_EQ(streamed.EntN, whole.EntN);
        ASSERT_EQ(streamed.EntTextN, 1);
        EXPECT_EQ(streamed.EntText[0].st, whole.EntText[0].st);
        // In the NUL case hp2 lies beyond the end of the text, and both objects must agree on a
        // point that was not set.
        EXPECT_EQ(streamed.IPoints[2].x, whole.IPoints[2].x);
        EXPECT_EQ(Reemitted(streamed), Reemitted(whole));
    }
}

// A large file's arrays are reserved from its first piece and the room left
// after the last entry is given back to the system: entities collected after
// the reading land there and read back as on arrays never reserved.
TEST(Reader, EntitiesCollectedAfterALargeFileAreKept) {
    std::string bytes;
    for (int k = 0; k < 60000; ++k)
        bytes += std::to_string(k) + " 0 " + std::to_string(k) + " 1\r\n";
    for (int k = 0; k < 3000; ++k) bytes += "ch 0 " + std::to_string(k) + " 1 0 \"t\r\n";
    TempDir dir;
    WriteBytes(dir.File("JWC_TEMP.TXT"), bytes);
    TJGdata streamed, whole;
    streamed.OpenTempFile(dir.File16("JWC_TEMP.TXT"));
    whole.ReadTempText(DecodeLegacy(bytes));
    // Without spare capacity the additions would move the vectors to new memory at once, and the
    // room that was given back would not be touched.
    ASSERT_GT(streamed.EntLine.capacity(), streamed.EntLine.size());
    // The same additions go to both objects, so any difference afterwards comes from how the
    // arrays were first filled.
    for (TJGdata* jg : {&streamed, &whole}) {
        for (int k = 0; k < 50000; ++k) jg->A_Line(k, 1, k, 2.5);
        for (int k = 0; k < 2000; ++k) jg->A_Text(1, 0, k, 1, 0, u"collected");
    }
    ASSERT_EQ(streamed.EntN, whole.EntN);
    // The file gave 60000 lines, so the last of the 50000 added ones, k = 49999, has index 109999.
    // For texts it is 3000 + 2000 - 1 = 4999.
    EXPECT_EQ(streamed.EntLine[109999].x1, 49999);
    EXPECT_EQ(streamed.EntText[4999].st, u"collected");
    EXPECT_EQ(Reemitted(streamed), Reemitted(whole));
}

// A piece keeps the texts its tokens point into in room of its own, and a
// text that does not fit that room in a buffer of its own: texts of either
// kind, and those around them, read as in one piece.
TEST(Reader, TextsBeyondAPiecesRoomReadAlike) {
    constexpr size_t kPiece = size_t{1} << 18;
    struct Case {
        const char* name;
        std::string text;  // of one text line, longer than the pieces' room
    };
    const Case cases[] = {
        {"ASCII carried over pieces", std::string(3 * kPiece, 'a')},
        {"CP932 decoded", std::string(3 * kPiece, 'b') + "\x90\x7D"},
        {"joined at a quote", std::string(kPiece, 'c') + "\"" + std::string(kPiece, 'd')},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (int k = 0; k < 2000; ++k)
            bytes += "ch 0 0 1 0 \"\x90\x7D" + std::to_string(k) + "\r\n";
        // No quote opens this text. The first two cases are therefore one long word, and in the
        // third the quote in the middle joins what stands before it to what follows.
        bytes += "ch 1 1 1 0 " + c.text + "\r\n";
        for (int k = 0; k < 2000; ++k)
            bytes += "ch 2 2 1 0 \"x\x90\x7D" + std::to_string(k) + "\r\n";
        WriteBytes(dir.File("JWC_TEMP.TXT"), bytes);
        TJGdata streamed, whole;
        streamed.OpenTempFile(dir.File16("JWC_TEMP.TXT"));
        whole.ReadTempText(DecodeLegacy(bytes));
        // 2000 short texts, the long one, then 2000 more. A short text damaged by the buffer of
        // the long one would show on either side of it.
        ASSERT_EQ(streamed.EntTextN, 4001);
        for (Integer k = 0; k < streamed.EntTextN; ++k) {
            ASSERT_EQ(streamed.EntText[k].st, whole.EntText[k].st) << k;
        }
    }
}

// The thread that tokenizes a large file parses the numbers of some lines
// and leaves the others to the thread that applies them, line by line as it
// likes: whichever lines it parses, the file reads as in one piece.
TEST(Reader, NumbersParsedAheadForAnyLinesReadAlike) {
    // The mark has the bytes read as UTF-8, which the Japanese character in the texts below needs.
    std::string bytes = "\xEF\xBB\xBF";
    // Three pieces' worth, 786432 bytes, so that lines are passed between the threads over several
    // pieces.
    for (int k = 0; bytes.size() < (size_t{3} << 18); ++k) {
        // std::to_string writes six decimals: k = 1 gives n = 1 and f = 0.142857.
        const std::string n = std::to_string(k), f = std::to_string(k / 7.0);
        bytes += f + " -" + n + " 1 " + f + "\r\nci " + n + " 2 " + f + "\r\n";
        // The hk value stands behind a quote and two blanks, so here a number has to come out of a
        // quoted token. The ch lines mix in text that is not ASCII.
        if (k % 5 == 0) bytes += "ch " + f + " 1 1 0 \"図" + n + "\r\nhk \"  " + f + "\r\n";
        if (k % 11 == 0) bytes += "cn0 " + f + " 2 0.5 3\r\nsl 0 0 " + f + " 1 1 " + n + "\r\n";
    }
    TJGdata whole;
    whole.ReadTempBytes(bytes);
    const std::string want = Reemitted(whole);
    TempDir dir;
    WriteBytes(dir.File("JWC_TEMP.TXT"), bytes);
    struct Case {
        const char* name;
        std::function<bool(int)> ahead;  // by the line's number
    };
    const Case cases[] = {
        {"every line", [](int) { return true; }},
        {"no line", [](int) { return false; }},
        {"on, off and on again", [](int line) { return line % 3 != 1; }},
        {"runs of lines", [](int line) { return line / 7 % 2 == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int line = 0;
        // The probe refers to the loop's own variables, so it must be taken out again before they
        // go out of scope.
        SetNumbersAheadProbe([&] { return c.ahead(line++); });
        TJGdata streamed;
        streamed.OpenTempFile(dir.File16("JWC_TEMP.TXT"));
        SetNumbersAheadProbe({});
        // Shows that the probe was really asked. If it were not, the four cases would be the same
        // run and their agreement would mean nothing.
        EXPECT_GT(line, 1000);
        EXPECT_EQ(streamed.Jikukaku, whole.Jikukaku);
        EXPECT_EQ(Reemitted(streamed), want);
    }
}

// A CR LF parted by the pieces ends one line, as within a piece: the LF at
// the start of the next piece makes no empty line.
TEST(Reader, CrLfPartedByPiecesEndsOneLine) {
    struct Sink {
        std::vector<std::string> lines;
        // The line is copied, since the view may point into a piece that is gone once Feed has
        // returned.
        void operator()(std::string_view line, bool, bool) { lines.emplace_back(line); }
    } sink;
    LineSplitter<Sink> splitter(sink);
    // The piece is a copy that dies with this call, so the splitter has to keep an unfinished line
    // and a pending CR by itself.
    const auto feed = [&splitter](std::string piece) {
        // Taken before the padding is added: the zeros must be readable behind the piece but are
        // not part of its text.
        const size_t size = piece.size();
        piece.append(kPadBytes, '\0');
        splitter.Feed(std::string_view(piece.data(), size));
    };
    // The CR after "a" waits across the empty piece and takes the LF before "b". The CR after "b"
    // takes the lone "\n" piece, so the next LF stands alone and makes the one empty line.
    for (const char* piece : {"a\r", "", "\nb\r", "\n", "\nc\r", "d\n"}) feed(piece);
    splitter.Finish();
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"a", "b", "", "c", "d"}));
}

// An ASCII line is tokenized and its numbers parsed on its bytes, sixteen at
// a time for lines up to 128 bytes and numbers up to 16; a decoded text goes
// the plain way. Lines of every length around those limits, with blanks,
// tabs, quotes and equals signs anywhere, must read alike both ways.
TEST(Reader, BytesAndDecodedTextReadAlike) {
    // A fixed seed, and plain remainders instead of a library distribution, give the same lines on
    // every platform, so a failure can be repeated.
    std::mt19937 random(7);
    const auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    // The three empty entries make about a third of the lines start with a number, as line
    // entities do.
    const std::string keywords[] = {"", "", "", "ch ", "cs ", "ci ", "sl ", "pt ", "lgn", "cn0 "};
    // Lengths lie on both sides of the limit of 16: two entries have exactly 16 characters and
    // "-4843.63595006394" has 17. The last few are incomplete or no numbers at all.
    const std::string numbers[] = {"1",
                                   "-2.5",
                                   "0.125",
                                   "-4843.63595006394",
                                   "12345678.9012345",
                                   "1234567890123456",
                                   "-.5",
                                   "5.",
                                   "1e3",
                                   "7x",
                                   "-",
                                   "."};
    const std::string blanks[] = {" ", "  ", "\t", " \t "};
    const std::string specials[] = {"\"", "=", "\"q r", "=s t", " \"q", " =s", "a\"b"};
    std::string bytes;
    for (int line = 0; line < 3000; ++line) {
        std::string l = keywords[pick(std::size(keywords))];
        // Lengths aimed at run from 0 to 179, on both sides of the limit of 128.
        const size_t want = pick(180);
        while (l.size() < want) {
            l += numbers[pick(std::size(numbers))];
            if (pick(30) == 0) l += specials[pick(std::size(specials))];
            l += blanks[pick(std::size(blanks))];
        }
        // The loop has made the line at least this long, so resize only cuts. Were it to lengthen
        // the line it would add NULs, and a NUL ends the text.
        if (pick(3) == 0) l.resize(want);  // ending anywhere, also inside a number
        bytes += l + (pick(4) ? "\r\n" : "\n");
    }
    TJGdata asBytes, asText;
    asBytes.ReadTempBytes(bytes);
    // Widening byte by byte is a correct decoding only because the generated text is pure ASCII.
    asText.ReadTempText(std::u16string(bytes.begin(), bytes.end()));
    // Two results that are both nearly empty would also agree, so a good number of entities is
    // required first.
    ASSERT_GT(asBytes.EntN, 1000);
    EXPECT_EQ(asBytes.EntN, asText.EntN);
    EXPECT_EQ(Reemitted(asBytes), Reemitted(asText));
}

TEST(Reader, HeaderLines) {
    TJGdata jg;
    Read(jg,
         "file=C:\\a b\\plan.dat\n"
         "hk 12.5\n"
         "hs 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n"
         "hzs 420 297\n"
         "hcw 1 2 3 4 5 6 7 8 9 10\n"
         "hcc 1 2 3 4 5 6 7 8 9 x\n"
         "hn 1 2 3 4\n"
         "bz 9\n"
         "hrgb 1 2 3 4 5 6 7 8\n");
    EXPECT_EQ(jg.ZumenFile, u"C:\\a b\\plan.dat");
    EXPECT_EQ(jg.Jikukaku, 12.5);
    EXPECT_EQ(jg.LGrpScale[0], 2);
    // The sixteen scales are stored from index 0, so operand 2 is at 0 and operand 17 at 15.
    EXPECT_EQ(jg.LGrpScale[15], 17);
    EXPECT_EQ(jg.ZumenYsize, 297);
    EXPECT_EQ(jg.Mojisyu[10].mw, 10);
    // The operand "x" is no number and is stored as 0, in place of the default 2. The text kinds
    // are counted from 1, so the tenth operand belongs to index 10.
    EXPECT_EQ(jg.Mojisyu[10].mc, 0);
    EXPECT_EQ(jg.AreaY2, 4);
    EXPECT_TRUE(jg.Zusun);
    EXPECT_EQ(jg.RGB[8], 8);
    EXPECT_EQ(jg.EntN, 0);
}

TEST(Reader, TokenCountsDecide) {
    TJGdata jg;
    Read(jg,
         "hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2\n"  // 15 operands: changes nothing
         "hn 7 8 9\n"                          // four tokens: a line from (0, 7)
         "ci 1 2 3 \n"                         // five tokens: neither circle nor arc
         "sl 1 2 3 4 5\n");                    // six tokens: no solid, no line
    EXPECT_EQ(jg.LGrpScale[0], 1.0);
    ASSERT_EQ(jg.EntLineN, 1);
    // With three operands hn is no header line. The four tokens are read as coordinates, and "hn",
    // being no number, counts as 0.
    EXPECT_EQ(jg.EntLine[0].x1, 0);
    EXPECT_EQ(jg.EntLine[0].y1, 7);
    // The blank at the end of the ci line opens an empty fifth token, one too many for a circle.
    EXPECT_EQ(jg.EntCircN, 0);
    EXPECT_EQ(jg.EntN, 1);
}

TEST(Reader, SurplusTokensAndColourOperandsAreIgnored) {
    std::string longLine = "hrgb";
    for (int k = 1; k <= 1000; ++k) longLine += " " + std::to_string(k);
    TJGdata jg;
    Read(jg, longLine);
    EXPECT_EQ(jg.RGB[356], 356);
    std::string tokens = "0 0 1";
    for (int k = 0; k < 100000; ++k) tokens += " 1";
    Read(jg, tokens);
    // A line entity has exactly four tokens; the first four of a longer line are not taken for
    // one.
    EXPECT_EQ(jg.EntN, 0);
}

TEST(Reader, QuotesAndEqualsSignsTakeTheRestOfTheLine) {
    TJGdata jg;
    Read(jg,
         "ch 1 2 10 0 \"a \"b\" = c\n"
         "ch 1 2 10 0 word rest\n"
         "ch 1 2 10 0 \"\n"
         "ch\t1\t2 10 0 x=y z\n");
    ASSERT_EQ(jg.EntTextN, 4);
    // Only the opening quote is dropped. Later quotes, equals signs and blanks belong to the text.
    EXPECT_EQ(jg.EntText[0].st, u"a \"b\" = c");
    EXPECT_EQ(jg.EntText[1].st, u"word");
    // A lone quote still makes a text entity, with an empty string.
    EXPECT_EQ(jg.EntText[2].st, u"");
    EXPECT_EQ(jg.EntText[3].st, u"x=y z");
}

TEST(Reader, PointLinesAndTheirSuffixes) {
    TJGdata jg;
    Read(jg,
         "hp1 1 1\nhp2- 2 2\nhp3ln 3 3\nhp4ci 4 4\nhp5ch 5 5\n"
         "hp0 9 9\nhp100 9 9\nhp6 6\nhp7 7 x\nhp1 8 8\n");
    // Indexed by point number, so entry 0 is a filler. No suffix gives 0, then "-", ln, ci and ch
    // give 1 to 4.
    const int sta[] = {0, 0, 1, 2, 3, 4};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(jg.IPoints[k].sta, sta[k]) << k;
    EXPECT_EQ(jg.IPoints[1].x, 8);  // the second line overwrites the first
    // One coordinate is too few and the point is not set, whereas a second one that is no number,
    // as for hp7, counts as 0.
    EXPECT_FALSE(jg.IPoints[6].flg);
    EXPECT_TRUE(jg.IPoints[7].flg);
    EXPECT_EQ(jg.IPoints[7].y, 0);
    EXPECT_EQ(jg.IPointN, 7);
}

TEST(Reader, AttributeLinesSetTheCurrentValuesOnce) {
    TJGdata jg;
    Read(jg,
         "lg3 2\nlg5\nly\nlyZ 4\nlc10 255\nlc5 99\nlt2\nlw7\n"
         "cn$Arial\ncn$Times\ncn0 3.5 4 0.5 2\ncn4\ncc9\ncc7\nz2\nz2\npn6\n");
    const AttrContextView w{jg};
    // The first line of a kind fixes the Cur value; later ones change only what the view reports.
    // Hence lg3 stays here while the view gives 5.
    EXPECT_EQ(jg.CurLGrp, 3);
    EXPECT_EQ(jg.LGrpStat[3], 2);
    EXPECT_EQ(w.LGrp(), 5);
    EXPECT_EQ(jg.CurLay, 0);
    // Layers are numbered through the groups, sixteen to each: group 5, layer 0 is index 80. The
    // group is the one in force, not CurLGrp, and "Z" counts as 0.
    EXPECT_EQ(jg.LayStat[5 * 16 + 0], 4);
    EXPECT_EQ(jg.CurCol, 10);
    EXPECT_EQ(w.Col(), 5);
    // The operand 255 came with lc10. The 99 after lc5 does not replace it.
    EXPECT_EQ(w.SlCol(), 255);
    EXPECT_EQ(jg.CurLtp, 2);
    EXPECT_EQ(jg.CurWid, 7);
    EXPECT_TRUE(jg.WidF);
    EXPECT_EQ(jg.CurFont, u"Arial");
    EXPECT_EQ(w.Font(), u"Times");
    EXPECT_EQ(jg.CurMjs, 0);
    EXPECT_EQ(jg.CurMjsW, 3.5);
    EXPECT_EQ(jg.CurMjsC, 2);
    EXPECT_EQ(w.Mjs(), 4);
    EXPECT_EQ(w.Mbs(), 7);
    // The second z2 sets a bit that is already set. Adding instead would give 4.
    EXPECT_EQ(w.Attr(), 2);
    EXPECT_EQ(w.PtCol(), 6);

    TJGdata one;
    Read(one, "cn0 3.5\n");
    EXPECT_EQ(one.CurMjs, 0);
    // The sizes of cn0 are not taken from an incomplete line, so the width keeps its default of
    // 2.0 instead of 3.5.
    EXPECT_EQ(one.CurMjsW, 2.0);
}

TEST(Reader, NamesJoinTheirWords) {
    TJGdata jg;
    Read(jg, "lg2\nlgnFront  walls\nly1\nlynDoors \n");
    // Words are joined by one blank, however many stood between them. A blank at the end of the
    // line survives, as after "Doors".
    EXPECT_EQ(jg.LGrpName[2], u"Front walls");
    EXPECT_EQ(jg.LayName[2 * 16 + 1], u"Doors ");
}

TEST(EntityLines, AttributeBitsAndLinksBelongToTheNextEntity) {
    TJGdata jg;
    Read(jg, "z1\nci 0 0 1\nci 0 0 2\nhhp2\n0 0 1 1\nci 0 0 3\nhhp12ln\nci 0 0 4\n");
    EXPECT_EQ(jg.EntCirc[0].att.Attr, 1);
    // The bit from z1 was used up by the first circle.
    EXPECT_EQ(jg.EntCirc[1].att.Attr, 0);
    EXPECT_EQ(jg.EntLine[0].att.IPNo, 2);
    EXPECT_EQ(jg.EntCirc[2].att.IPNo, 0);
    // The letters after the number do not disturb it: hhp12ln gives 12.
    EXPECT_EQ(jg.EntCirc[3].att.IPNo, 12);
}

TEST(EntityLines, PolylinesShareTheirCurveNumber) {
    TJGdata jg;
    Read(jg, "pl\n0 0 1 0\nz3\n1 0 1 1\n1 1 0 1\n#\n5 5 6 6\npl\n0 0 2 2\nlc3\n2 2 3 3\n");
    ASSERT_EQ(jg.EntLineN, 6);
    // "#" ends the first polyline, so the fourth line has no curve. The second is ended by lc3,
    // while z3 inside the first does not interrupt it.
    const int curves[] = {1, 1, 1, 0, 2, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(jg.EntLine[k].CrvNo, curves[k]) << k;
    EXPECT_EQ(jg.EntLine[1].att.Attr, 4);
}

TEST(EntityLines, DimensionsAndTexts) {
    TJGdata jg;
    Read(jg,
         "hcw 5 5 5 5 5 5 5 5 5 5\nhch 5 5 5 5 5 5 5 5 5 5\nhcd 1 1 1 1 1 1 1 1 1 1\n"
         "hcc 4 4 4 4 4 4 4 4 4 4\ncn3\nlc7\n"
         "msg\n9 9 9 9\n0 0 10 0\ncs 5 1 10 0 \"10\n"
         "msg\nch 0 0 10 0 \"plain\n"
         "cs 0 0 10 0 \"alone\n");
    ASSERT_EQ(jg.EntDimN, 1);
    // Both lines after msg are held back for the dimension and neither counts as a line of its
    // own. The later one replaces the earlier, so x2 is 10 and not 9.
    EXPECT_EQ(jg.EntLineN, 0);
    EXPECT_EQ(jg.EntNo[0].yn, kEntDim);
    const TJwwEntDim& d = jg.EntDim[0];
    EXPECT_EQ(d.lin.x2, 10);
    EXPECT_EQ(d.lin.CrvNo, 0);
    EXPECT_EQ(d.att.Col, 7);
    EXPECT_EQ(d.txt.no, 2);
    // The dimension's line takes colour 7 from lc7, but its text takes size and colour from the
    // table entry chosen by cn3.
    EXPECT_EQ(d.txt.att.Col, 4);
    EXPECT_EQ(d.txt.mw, 5);
    EXPECT_EQ(d.txt.md, 1);
    // After the second msg no line follows, so "plain" becomes an ordinary text, and a cs line
    // without a dimension line is kept as a text too, with its own number 2.
    ASSERT_EQ(jg.EntTextN, 2);
    EXPECT_EQ(jg.EntText[0].no, 0);
    EXPECT_EQ(jg.EntText[1].no, 2);
    EXPECT_EQ(jg.EntText[1].st, u"alone");
}

TEST(EntityLines, PointsMarkersBlocksAndCircularSolids) {
    TJGdata jg;
    Read(jg,
         "pn7\nlc3\npt 1 2\npt 1 2 0.5 30 4\nBL 3 4 \"部品 A\n"
         "lc10 65280\nsc 0 0 5 1 0 0 90 5\nso 0 0 5 1 0 0 90 2\n");
    // Points follow pn, not lc: 7 wins over the later lc3, for the plain point and the marker
    // alike.
    EXPECT_EQ(jg.EntPnt[0].att.Col, 7);
    EXPECT_EQ(jg.EntMark[0].cod, 4);
    EXPECT_EQ(jg.EntMark[0].att.Col, 7);
    EXPECT_EQ(jg.EntBlk[0].nam, u"部品 A");
    // The operand of lc10 is the solid's colour value.
    EXPECT_EQ(jg.EntSldC[0].Color, 65280);
    EXPECT_EQ(jg.EntSldC[0].fl, 5);
    EXPECT_EQ(jg.EntSldO[0].ri, 2);
    EXPECT_EQ(jg.EntN, 5);
}

TEST(EntityLines, SolidsReduceWhenCornersCoincide) {
    struct Case {
        const char* line;
        Integer kind;
        double x2, y2;  // second stored corner
    };
    // A corner that falls on another is dropped and the later ones move up, so 5e-13 leaves (1, 1)
    // as second corner. The tolerance lies between 5e-13 and 2e-12. An equal first and third
    // corner reduces a solid of four corners but not one of three.
    const Case cases[] = {
        {"sl 0 0 1 0", kEntSld2, 1, 0},
        {"sl 0 0 0 0 5 5", kEntSld2, 5, 5},
        {"sl 0 0 1 1 1 1", kEntSld2, 1, 1},
        {"sl 0 0 1 1 0 0", kEntSld3, 1, 1},  // P1 = P3 stays three corners
        {"sl 3 3 3 3 3 3 3 3", kEntSld2, 3, 3},
        {"sl 0 0 1 1 1 1 1 1", kEntSld2, 1, 1},
        {"sl 0 0 0 0 2 2 2 2", kEntSld2, 2, 2},
        {"sl 0 0 1 0 1 1 1 0", kEntSld3, 1, 0},
        {"sl 0 0 1 0 0 0 2 2", kEntSld3, 1, 0},
        {"sl 0 0 0 0 1 0 1 1", kEntSld3, 1, 0},
        {"sl 0 0 1 0 1 1 0 1", kEntSld4, 1, 0},
        {"sl 0 0 2e-12 0 1 1 0 1", kEntSld4, 2e-12, 0},
        {"sl 0 0 5e-13 0 1 1 0 1", kEntSld3, 1, 1},
    };
    for (const Case& c : cases) {
        TJGdata jg;
        Read(jg, c.line);
        ASSERT_EQ(jg.EntN, 1) << c.line;
        EXPECT_EQ(jg.EntNo[0].yn, c.kind) << c.line;
        // The kinds have separate arrays, so the second corner is fetched from the one that the
        // expected kind names.
        double x2 = 0, y2 = 0;
        if (c.kind == kEntSld2) x2 = jg.EntSld2[0].x2, y2 = jg.EntSld2[0].y2;
        if (c.kind == kEntSld3) x2 = jg.EntSld3[0].x2, y2 = jg.EntSld3[0].y2;
        if (c.kind == kEntSld4) x2 = jg.EntSld4[0].x2, y2 = jg.EntSld4[0].y2;
        EXPECT_EQ(x2, c.x2) << c.line;
        EXPECT_EQ(y2, c.y2) << c.line;
    }
}
