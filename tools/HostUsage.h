// The stand-in host's subcommands with their usage, for the whole list and
// for `SUBCOMMAND --help`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

struct HostSubcommand {
    std::string_view name;
    std::string_view usage;  // its line, without "tarvik-host "
};

inline constexpr HostSubcommand kHostSubcommands[] = {
    {"dump", "dump FILE"},
    {"reemit", "reemit IN OUT [--polylines] [--override A1 A2 A3 A4 A5 A6 A7 A8]"},
    {"pick", "pick DIR --p1 X,Y --p2 X,Y --p3 X,Y [--scale S] [--utf8] [--selection FILE]"},
    {"run", "run DIR [--style NAME] [--set NAME=VALUE]... [--cancel]"},
    {"check", "check FILE"},
    {"render", "render FILE OUT.svg [--host HOSTFILE]"},
    {"demo", "demo [DIR]"},
    {"--version", "--version"},
};

// "usage:" and the lines of every subcommand, or of the one named.
inline std::string HostUsageText(std::string_view only = {}) {
    std::string text = "usage:\n";
    for (const HostSubcommand& c : kHostSubcommands) {
        if (only.empty() || c.name == only) {
            text += "  tarvik-host ";
            text += c.usage;
            text += "\n";
        }
    }
    return text;
}

inline bool IsHostSubcommand(std::string_view name) {
    for (const HostSubcommand& c : kHostSubcommands) {
        if (c.name == name) return true;
    }
    return false;
}

// Whether the arguments after a subcommand ask for its usage.
inline bool AsksForHelp(const std::vector<std::string_view>& args) {
    for (const std::string_view a : args) {
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

}  // namespace tarvik
