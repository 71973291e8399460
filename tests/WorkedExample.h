// The worked example, shared by the construction, stand-in host and renderer
// tests: P1 (0, 0), P2 (100, 0), P3 (150, 20) beyond P2 and above, scale 1,
// the current text kind 1 (W3 H3 D0, colour 2), every field at its default.
#pragma once

#include <string>
#include <vector>

namespace tarvik::test {

inline const char* const kWorkedHost = "lg0\nly0\nlc2\nlt1\ncn1\nhp1 0 0\nhp2 100 0\nhp3 150 20\n";

// Its answer, line by line; the host file names no width and no font.
inline const std::vector<std::string> kWorkedAnswer = {
    "lg0",
    "ly0",
    "lc2",
    "pn2",
    "lt1",
    "cn\"$",
    "z3",
    "ci 150 2 150 90 180 1 0",
    "z3",
    "ci 150 2 50 90 180 1 0",
    "z3",
    "150 152 152 152",  // the overshoots
    "z3",
    "150 52 152 52",
    "cn1",
    "msg",
    "150 152 150 52",
    "cs 149.5 96.75 2.05963378428265E-14 10 \"100.000",
    "z3",
    "150 152 150.776457135308 149.102222521133",
    "z3",
    "150 152 149.223542864692 149.102222521133",
    "z3",
    "z3",
    "150 52 149.223542864692 54.8977774788672",
    "z3",
    "150 52 150.776457135308 54.8977774788672",
};

}  // namespace tarvik::test
