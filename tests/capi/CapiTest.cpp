// The C interface's edges, called as a C program calls them: what a null or
// a bad argument gives, how reading and saving report, and how long what
// the handle hands out stays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "tarvik/tarvik.h"

namespace {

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
    tarvik_picked_point p;
    EXPECT_EQ(tarvik_picked(h.jw, 0, &p), TARVIK_BAD_ARGUMENT);
    EXPECT_EQ(tarvik_picked(h.jw, 100, &p), TARVIK_BAD_ARGUMENT);
    EXPECT_STREQ(tarvik_layer_name(h.jw, 16, 0), "");
    EXPECT_STREQ(tarvik_status_text(static_cast<tarvik_status>(7)), "an unknown status");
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

    ASSERT_EQ(tarvik_read_bytes(h.jw, kHost, sizeof kHost - 1), TARVIK_OK);
    EXPECT_EQ(tarvik_last_read(h.jw), TARVIK_OK);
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
    ASSERT_EQ(tarvik_read_bytes(again, kHost, sizeof kHost - 1), TARVIK_OK);
    ASSERT_EQ(tarvik_read_bytes(again, kHost, sizeof kHost - 1), TARVIK_OK);
    EXPECT_EQ(tarvik_count(again, TARVIK_LINE), 1);
    tarvik_free(again);
    const char* bytes = nullptr;
    size_t size = 0;
    ASSERT_EQ(tarvik_answer(h.jw, &bytes, &size), TARVIK_OK);
    const std::string answer(bytes, size);
    EXPECT_EQ(answer,
              "\xEF\xBB\xBF"
              "ch 1 2 1 0 \"文字\r\n");

    const std::string nowhere = dir.File("no folder/JWC_TEMP.TXT");
    EXPECT_EQ(tarvik_save(h.jw, nowhere.c_str()), TARVIK_WRITE_FAILED);
    EXPECT_NE(std::string(tarvik_last_error(h.jw)).find("could not be saved"), std::string::npos);
    const std::string file = dir.File("JWC_TEMP.TXT");
    ASSERT_EQ(tarvik_save(h.jw, file.c_str()), TARVIK_OK);
    EXPECT_EQ(tarvik::test::ReadBytes(file), answer);
}

TEST(CInterface, NumbersAsTheFileWritesThem) {
    char out[32];
    EXPECT_EQ(tarvik_float_text(0.1, out, sizeof out), 3u);
    EXPECT_STREQ(out, "0.1");
    EXPECT_EQ(tarvik_float_text(-1.5e-5, out, 4), 7u);  // cut to the room, NUL kept
    EXPECT_STREQ(out, "-1.");
}

}  // namespace
