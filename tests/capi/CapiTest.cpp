// The C interface's edges, called as a C program calls them: what a null or
// a bad argument gives, how reading and saving report, and how long what
// the handle hands out stays.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TestSupport.h"
#include "tarvik/tarvik.h"

namespace {

// Each test drives the library through a handle freed when the test's scope ends, so an ASSERT
// that returns early does not leak it. The data comes from a short host file held in memory or
// from files made in a temporary folder. A test then pairs the status of a call with what the
// getters, the last error or the answer show afterwards. Reading and writing share the handle, so
// the tests also hold on to arrays from a reading while commands are written or a later reading
// fails.
struct Handle {
    tarvik_data* jw = tarvik_new();
    ~Handle() { tarvik_free(jw); }
};

// UTF-8 with its mark, so that the answer is too.
constexpr char kHost[] =
    "\xEF\xBB\xBFhp1 0 0\r\nhp2 100 0\r\nlg0\r\nly1\r\n0 0 10 0\r\nch 0 0 1 0 \"寸法\r\n";

TEST(CInterface, NullsAndBadArgumentsAreSaidNotCrashed) {
    EXPECT_EQ(tarvik_version(), TARVIK_ABI_VERSION);
    EXPECT_EQ(tarvik_open(nullptr, "x"), TARVIK_BAD_ARGUMENT);
    EXPECT_EQ(tarvik_s_line(nullptr, 0, 0, 1, 1), TARVIK_BAD_ARGUMENT);
    EXPECT_STREQ(tarvik_last_error(nullptr), "no handle");
    tarvik_free(nullptr);
    Handle h;
    EXPECT_EQ(tarvik_open(h.jw, nullptr), TARVIK_BAD_ARGUMENT);
    EXPECT_STREQ(tarvik_last_error(h.jw), "no path");
    EXPECT_EQ(tarvik_s_text(h.jw, 0, 0, 0, 1, 0, nullptr), TARVIK_BAD_ARGUMENT);
    EXPECT_EQ(tarvik_read_bytes(h.jw, nullptr, 3), TARVIK_BAD_ARGUMENT);
    EXPECT_EQ(tarvik_header_of(h.jw, nullptr), TARVIK_BAD_ARGUMENT);
    // Left without a value because both calls must be refused and nothing reads it. The numbers 0
    // and 100 lie just outside the picked points, which run from 1 to 99.
    tarvik_picked_point p;
    EXPECT_EQ(tarvik_picked(h.jw, 0, &p), TARVIK_BAD_ARGUMENT);
    EXPECT_EQ(tarvik_picked(h.jw, 100, &p), TARVIK_BAD_ARGUMENT);
    // Groups run from 0 to 15, so 16 is the first one out of range. The getter answers with an
    // empty string, not null, and a caller can print it unchecked.
    EXPECT_STREQ(tarvik_layer_name(h.jw, 16, 0), "");
    EXPECT_STREQ(tarvik_status_text(static_cast<tarvik_status>(7)), "an unknown status");
    // Starts at -1 so that the 0 below proves the call wrote the count, even though it had no
    // array to give.
    int32_t n = -1;
    EXPECT_EQ(tarvik_lines(h.jw, &n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(CInterface, ReadingAndSavingReport) {
    tarvik::test::TempDir dir;
    Handle h;
    EXPECT_EQ(tarvik_open(h.jw, dir.File("JWC_TEMP.TXT").c_str()), TARVIK_NO_FILE);
    EXPECT_EQ(tarvik_last_read(h.jw), TARVIK_NO_FILE);
    EXPECT_NE(std::string(tarvik_last_error(h.jw)).find("JWC_TEMP.TXT"), std::string::npos);

    // The length is passed explicitly; the 1 taken off is the literal's closing NUL, which is no
    // part of the file.
    ASSERT_EQ(tarvik_read_bytes(h.jw, kHost, sizeof kHost - 1), TARVIK_OK);
    EXPECT_EQ(tarvik_last_read(h.jw), TARVIK_OK);
    // The failed open above left a message; a reading that succeeds has to clear it.
    EXPECT_STREQ(tarvik_last_error(h.jw), "");
    int32_t n = 0;
    const tarvik_text* texts = tarvik_texts(h.jw, &n);
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(texts[0].st, "寸法");

    ASSERT_EQ(tarvik_s_init(h.jw), TARVIK_OK);
    ASSERT_EQ(tarvik_s_text(h.jw, 0, 1, 2, 1, 0, "文字"), TARVIK_OK);
    EXPECT_STREQ(texts[0].st, "寸法");  // writing leaves what was handed out
    // A second reading replaces the first.
    tarvik_data* again = tarvik_new();
    // The file holds one line entity, so a count of 1 after two readings shows replacement, where
    // appending would give 2.
    ASSERT_EQ(tarvik_read_bytes(again, kHost, sizeof kHost - 1), TARVIK_OK);
    ASSERT_EQ(tarvik_read_bytes(again, kHost, sizeof kHost - 1), TARVIK_OK);
    EXPECT_EQ(tarvik_count(again, TARVIK_LINE), 1);
    tarvik_free(again);
    const char* bytes = nullptr;
    size_t size = 0;
    ASSERT_EQ(tarvik_answer(h.jw, &bytes, &size), TARVIK_OK);
    const std::string answer(bytes, size);
    // The mark at the front follows the host file's own, and the text written before s_init would
    // not be here. The position 1 2 and the direction 1 0 come straight from the s_text call.
    EXPECT_EQ(answer,
              "\xEF\xBB\xBF"
              "ch 1 2 1 0 \"文字\r\n");

    // The folder is never made, so the save has nowhere to write. The answer must survive that
    // failure, because the save after it is expected to write the same bytes.
    const std::string nowhere = dir.File("no folder/JWC_TEMP.TXT");
    EXPECT_EQ(tarvik_save(h.jw, nowhere.c_str()), TARVIK_WRITE_FAILED);
    EXPECT_NE(std::string(tarvik_last_error(h.jw)).find("could not be saved"), std::string::npos);
    const std::string file = dir.File("JWC_TEMP.TXT");
    ASSERT_EQ(tarvik_save(h.jw, file.c_str()), TARVIK_OK);
    EXPECT_EQ(tarvik::test::ReadBytes(file), answer);
}

TEST(CInterface, AFailedReadingLeavesTheHandleAsItWas) {
    tarvik::test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    Handle h;
    ASSERT_EQ(tarvik_read_bytes(h.jw, kHost, sizeof kHost - 1), TARVIK_OK);
    int32_t n = 0;
    const tarvik_text* texts = tarvik_texts(h.jw, &n);
    ASSERT_EQ(n, 1);
    // The text in said is the message up to the path; the check appends the path itself.
    struct Case {
        std::string path;
        tarvik_status status;
        const char* said;
    };
    const Case cases[] = {
        {dir.File("none.txt"), TARVIK_NO_FILE, "the file is not there: "},
        {dir.File("folder"), TARVIK_UNREADABLE, "the file could not be read (a folder): "},
#ifndef _WIN32
        {"/dev/null", TARVIK_UNREADABLE, "the file could not be read (a device): "},
#endif
    };
    // The cases run one after another on the same handle, so what the one good reading left must
    // outlast every failure before it.
    for (const Case& c : cases) {
        EXPECT_EQ(tarvik_open(h.jw, c.path.c_str()), c.status) << c.path;
        // The status is that of the latest attempt, although the records still come from the
        // earlier, successful reading.
        EXPECT_EQ(tarvik_last_read(h.jw), c.status);
        EXPECT_EQ(tarvik_last_error(h.jw), c.said + c.path);
        EXPECT_EQ(tarvik_count(h.jw, TARVIK_LINE), 1);
        EXPECT_STREQ(texts[0].st, "寸法") << "what was handed out stays";
        tarvik_picked_point p{};
        // Point 2 comes from the line "hp2 100 0" of the good reading, hence the 100 below.
        ASSERT_EQ(tarvik_picked(h.jw, 2, &p), TARVIK_OK);
        EXPECT_EQ(p.x, 100);
    }
}

// Layer groups and layers the host would misread, and texts that are no
// UTF-8, are refused; nothing is written or stored for them.
TEST(CInterface, WhatTheHostWouldMisreadIsRefused) {
    Handle h;
    tarvik_attr at{0, 0, 0, 1, 1, 0, 0};
    // Each copy differs from a valid attribute in one field, so only that field can be the reason
    // for a refusal.
    tarvik_attr farLayer = at, farGroup = at;
    farLayer.Lay = 16, farGroup.LGrp = -1;
    // In UTF-8 the byte E9 opens a three-byte sequence, and here the string ends before the other
    // two.
    const char* const bad = "lat\xE9";
    struct Case {
        const char* name;
        tarvik_status status;
    };
    // The calls run in order while this array is filled, all on one handle; the loop below only
    // compares the statuses kept. In the last case C0 AF is an overlong form of "/", which UTF-8
    // forbids.
    const Case cases[] = {
        {"s_lgrp 99", tarvik_s_lgrp(h.jw, 99)},
        {"s_lgrp 16", tarvik_s_lgrp(h.jw, 16)},
        {"s_lay -5", tarvik_s_lay(h.jw, -5)},
        {"a_lgrp -1", tarvik_a_lgrp(h.jw, -1)},
        {"a_lay 16", tarvik_a_lay(h.jw, 16)},
        {"a_line, layer 16", tarvik_a_line(h.jw, &farLayer, 0, 0, 1, 1)},
        {"a_text, group -1", tarvik_a_text(h.jw, &farGroup, 0, 0, 0, 1, 0, "a")},
        {"s_text", tarvik_s_text(h.jw, 0, 0, 0, 1, 0, bad)},
        {"s_dim", tarvik_s_dim(h.jw, 0, 0, 1, 0, 0, 0, 1, 0, bad)},
        {"s_comment", tarvik_s_comment(h.jw, bad)},
        {"send_mem", tarvik_send_mem(h.jw, bad)},
        {"s_font", tarvik_s_font(h.jw, bad)},
        {"a_font", tarvik_a_font(h.jw, bad)},
        {"a_text", tarvik_a_text(h.jw, &at, 0, 0, 0, 1, 0, bad)},
        {"a_dim", tarvik_a_dim(h.jw, nullptr, 0, 0, 1, 0, 0, 0, 1, 0, "\xC0\xAF")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status, TARVIK_BAD_ARGUMENT) << c.name;
    // Counts are not negative, so a sum of 0 means that none of the three kinds gained a record.
    EXPECT_EQ(tarvik_count(h.jw, TARVIK_LINE) + tarvik_count(h.jw, TARVIK_TEXT) +
                  tarvik_count(h.jw, TARVIK_DIM),
              0);
    const char* bytes = nullptr;
    size_t size = 0;
    ASSERT_EQ(tarvik_answer(h.jw, &bytes, &size), TARVIK_OK);
    // This is the answer when no command has been written. It is not kept as a command: the next
    // answer, taken after some have been, does not contain it.
    EXPECT_EQ(std::string(bytes, size), "hq\r\n");
    // At the edges of the range, and the re-emission's -1 for each entity's own.
    EXPECT_EQ(tarvik_s_lgrp(h.jw, 15), TARVIK_OK);
    EXPECT_EQ(tarvik_s_lay(h.jw, 0), TARVIK_OK);
    EXPECT_EQ(tarvik_s_ent_all(h.jw, -1, -1, -1, -1, -1, -1, -1, -1), TARVIK_OK);
    ASSERT_EQ(tarvik_answer(h.jw, &bytes, &size), TARVIK_OK);
    // Group 15 is written as the single hex digit F. The first two commands come from s_lgrp and
    // s_lay, the last two from the re-emission, which has no entities to write.
    EXPECT_EQ(std::string(bytes, size), "lgF\r\nly0\r\nlg0\r\nly0\r\n");
}

#ifndef _WIN32
// A path is the user's bytes: one that is no UTF-8 names that file, and no
// other (the one its bytes would name as UTF-8 with U+FFFD in them). The
// files are made and read by their bytes here too.
TEST(CInterface, APathThatIsNoUtf8IsThatPath) {
    tarvik::test::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the library opens it.
    const auto write = [](const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    };
    const auto read = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string latin = folder + "lat\xE9.txt";
    const std::string mangled = folder + "lat\xEF\xBF\xBD.txt";
    // The two files differ in their numbers so that the point read back tells which one was
    // opened: x is 1 for this one and 7 for the other.
    write(latin, "hp1 1 2\r\n");
    write(mangled, "hp1 7 7\r\n");
    Handle h;
    ASSERT_EQ(tarvik_open(h.jw, latin.c_str()), TARVIK_OK);
    tarvik_picked_point p{};
    ASSERT_EQ(tarvik_picked(h.jw, 1, &p), TARVIK_OK);
    EXPECT_EQ(p.x, 1);
    ASSERT_EQ(tarvik_s_ten(h.jw, 5, 6), TARVIK_OK);
    const std::string out = folder + "out-lat\xE9.txt";
    ASSERT_EQ(tarvik_save(h.jw, out.c_str()), TARVIK_OK);
    EXPECT_EQ(read(out), "pt 5 6\r\n");
    EXPECT_FALSE(std::ifstream(folder + "out-lat\xEF\xBF\xBD.txt").good());
    EXPECT_EQ(read(mangled), "hp1 7 7\r\n");
    // Failing, the path is said as given.
    const std::string missing = folder + "none-\xE9.txt";
    EXPECT_EQ(tarvik_open(h.jw, missing.c_str()), TARVIK_NO_FILE);
    EXPECT_EQ(tarvik_last_error(h.jw), "the file is not there: " + missing);
}
#endif

TEST(CInterface, NumbersAsTheFileWritesThem) {
    char out[32];
    EXPECT_EQ(tarvik_float_text(0.1, out, sizeof out), 3u);
    EXPECT_STREQ(out, "0.1");
    // The result is the full length, not what fitted: "-1.5e-5" has 7 characters, while room for 4
    // holds three of them and the NUL. A caller can compare the result with its room to notice a
    // cut.
    EXPECT_EQ(tarvik_float_text(-1.5e-5, out, 4), 7u);  // cut to the room, NUL kept
    EXPECT_STREQ(out, "-1.");
}

}  // namespace
