/*
 * Reads and writes demos as text: a first line of choices, then one input event per line in frame
 * order. Load reads the file and passes its text to Parse, which takes the first line through
 * ParseHeader and the later ones, but for blanks and comments, through ParseEvent with the version
 * the header named. One table, ChoiceKeys, drives the header's writing, its reading and the error
 * text about it. HeaderOf and EventLine build the lines that the parsing side reads, so the two
 * directions have to change together. Parse starts by resetting the events, choices and version,
 * and a failed Parse leaves no events.
 */
#include "Demo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "FileAccess.h"
#include "Report.h"

namespace {
// Reads the whole token as a decimal int and leaves value alone on failure. errno is cleared first
// because strtol sets it on overflow but does not reset it on success. The check of *end refuses
// "12x", and the INT bounds matter where long is wider than int.
bool ParseInt(const std::string& token, int& value) {
    if (token.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(token.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

/// What a line of each kind holds, for messages.
const char* LineFormat(const std::string& kind) {
    if (kind == "key")
        return "<frame> key <code> <down>";
    if (kind == "button")
        return "<frame> button <button> <down>";
    if (kind == "move")
        return "<frame> move <x> <y>";
    if (kind == "focus")
        return "<frame> focus <has>";
    if (kind == "menu")
        return "<frame> menu <command> [<item>]";
    if (kind == "pad")
        return "<frame> pad <slot> <button> <down>";
    if (kind == "match")
        return "<frame> match <side> <key|button|menu|pad> ...";
    // ParseEvent counts the fields before it settles the kind, so an unknown kind with too many or
    // too few fields is answered with this general form.
    return "<frame> <key|button|move> <a> <b>";
}

std::string NotAWholeNumber(const std::string& token, const std::string& kind) {
    return std::string("'") + Quoted(token).c_str() + "' after '" + kind + "' is not a whole number from " +
           std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
}

/// `words` as a message lists them: "a, b or c".
template <int Count> std::string WordsListed(const char* const (&words)[Count]) {
    std::string listed = words[0];
    for (int i = 1; i < Count; ++i)
        listed += std::string(i + 1 == Count ? " or " : ", ") + words[i];
    return listed;
}

/// A choice between two words: `second` sets the flag, `first` clears it.
bool TakeEither(const std::string& value, const char* first, const char* second, bool& flag) {
    // Any other word is refused and leaves the flag as it was.
    if (value != first && value != second)
        return false;
    flag = value == second;
    return true;
}

/// The levels a first line of `version` may name, easiest first: the three every
/// level's demo knew before version 5, every level the game has from it on. A level
/// the game gains comes after these in ComputerLevel, so an older demo never meets
/// rules it was not played by.
constexpr int LevelsBeforeLaterLevels = 3;
/// The network key's words: a game on one machine, the left end's, the right end's.
constexpr const char* NetworkWords[] = {"off", "guest", "host"};

// Used both to list the names and to accept them, so the error text cannot offer a level that the
// reader then refuses.
int LevelsNamedBy(int version) {
    return version < Demo::VersionOfLaterLevels ? LevelsBeforeLaterLevels : ComputerLevelCount;
}

} // namespace

bool Demo::IsBlankOrComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

bool Demo::Load(const std::string& fileName, std::string& error) {
    std::string text;
    const FileRead read = ReadWholeFile(fileName.c_str(), MaxFileBytes, text);
    const std::string name = Quoted(fileName, Quoted::NameBytes).c_str();
    // ELOOP is left to the branch below, which reports read.problem instead of the system's error
    // text. A failure in either branch returns before Parse, so the events of an earlier load
    // stay.
    if (read.outcome == ReadOutcome::CannotOpen && read.error != ELOOP) {
        error = name + ": cannot open demo file: " + std::strerror(read.error);
        return false;
    }
    if (read.outcome != ReadOutcome::Ok) {
        error = name + ": the demo file " + read.problem;
        return false;
    }
    return Parse(text, fileName, error);
}

// Each row gives a key's name, the first version that has it, the values it may take, how it is
// written and how it is read. Rows stand in the order of the header line, and their versions must
// not go down, because ParseHeader stops at the first key newer than the demo. The table is built
// on the first call and lives as long as the program, so pointers into it stay good.
const std::vector<DemoChoiceKey>& Demo::ChoiceKeys() {
    static const std::vector<DemoChoiceKey> keys = {
        {"players", 2, [](int) { return std::string("1|2"); },
         [](const DemoChoices& c) { return std::string(c.twoPlayers ? "2" : "1"); },
         [](const std::string& value, int, DemoChoices& c) {
             return TakeEither(value, "1", "2", c.twoPlayers);
         }},
        {"computer", 2,
         [](int version) {
             std::string names;
             for (int i = 0; i < LevelsNamedBy(version); ++i)
                 names += std::string(i > 0 ? "|" : "") + ComputerLevelName(static_cast<ComputerLevel>(i));
             return names;
         },
         [](const DemoChoices& c) { return std::string(ComputerLevelName(c.computerLevel)); },
         [](const std::string& value, int version, DemoChoices& c) {
             // The header holds no NUL byte, so the name is all of the value.
             ComputerLevel level = ComputerLevel::Normal;
             // Read into a local first, so a refused name leaves the choices alone. A level that
             // exists but came later than this demo's version is refused like an unknown name.
             if (!ComputerLevelFromName(value.c_str(), level) ||
                 static_cast<int>(level) >= LevelsNamedBy(version))
                 return false;
             c.computerLevel = level;
             return true;
         }},
        {"sound", 3, [](int) { return std::string("on|off"); },
         [](const DemoChoices& c) { return std::string(c.soundOn ? "on" : "off"); },
         [](const std::string& value, int, DemoChoices& c) {
             return TakeEither(value, "off", "on", c.soundOn);
         }},
        {"volume", 3, [](int) { return "0.." + std::to_string(LoudestVolume); },
         [](const DemoChoices& c) { return std::to_string(c.volume); },
         [](const std::string& value, int, DemoChoices& c) {
             // Exactly as written: no sign, no leading zero.
             for (int volume = 0; volume <= LoudestVolume; ++volume) {
                 if (value == std::to_string(volume)) {
                     c.volume = volume;
                     return true;
                 }
             }
             return false;
         }},
        {"rules", 4, [](int) { return RuleSetNames("|", "|"); },
         [](const DemoChoices& c) { return std::string(RuleSetName(c.rules)); },
         [](const std::string& value, int, DemoChoices& c) {
             return RuleSetFromName(value.c_str(), c.rules);
         }},
        {"focus-pause", VersionOfFocus, [](int) { return std::string("on|off"); },
         [](const DemoChoices& c) { return std::string(c.focusPause ? "on" : "off"); },
         [](const std::string& value, int, DemoChoices& c) {
             return TakeEither(value, "off", "on", c.focusPause);
         }},
        {"fullscreen", VersionOfMenu, [](int) { return std::string("on|off"); },
         [](const DemoChoices& c) { return std::string(c.fullscreen ? "on" : "off"); },
         [](const std::string& value, int, DemoChoices& c) {
             return TakeEither(value, "off", "on", c.fullscreen);
         }},
        {"network", VersionOfNetwork, [](int) { return std::string("off|guest|host"); },
         [](const DemoChoices& c) { return std::string(NetworkWords[c.networkSide + 1]); },
         [](const std::string& value, int, DemoChoices& c) {
             // The side runs from -1 to 1 and its word sits one place higher: "guest" is at index
             // 1, so it gives side 0, and "off" gives -1. The writer above indexes the same way,
             // without a check, so networkSide has to stay in that range.
             for (int side = -1; side <= 1; ++side) {
                 if (value == NetworkWords[side + 1]) {
                     c.networkSide = side;
                     return true;
                 }
             }
             return false;
         }},
    };
    return keys;
}

// Gives a pointer into the lasting table, or null for a name it does not hold; the match is exact,
// with case.
const DemoChoiceKey* Demo::FindChoiceKey(const char* key) {
    for (const DemoChoiceKey& known : ChoiceKeys())
        if (std::strcmp(known.key, key) == 0)
            return &known;
    return nullptr;
}

// Writes the current version with every key of the table, never an older form.
std::string Demo::HeaderOf(const DemoChoices& choices) {
    std::string line = std::string(Magic) + " " + std::to_string(Version);
    for (const DemoChoiceKey& key : ChoiceKeys())
        line += std::string(" ") + key.key + "=" + key.write(choices);
    return line;
}

bool Demo::ParseHeader(const std::string& line, DemoChoices& choices, int& versionRead) {
    // A C string would end at the NUL and read "computer=hard\0junk" as hard.
    if (line.find('\0') != std::string::npos)
        return false;
    std::istringstream words(line);
    std::string magic, versionText, word;
    words >> magic >> versionText;
    int version = 0;
    // The text is compared with each known number as to_string writes it, so "02" or "+2" leaves
    // version at 0 and the line is refused.
    for (int known = 1; known <= Version; ++known)
        if (versionText == std::to_string(known))
            version = known;
    if (magic != Magic || version == 0)
        return false;
    // The keys must come in table order, each once and none left out. A version 2 line is read for
    // "players=" and "computer=", then the loop stops at "sound", which came with 3. Choices
    // already read stay written when a later key fails, so a caller should pass a scratch copy, as
    // Parse does.
    for (const DemoChoiceKey& key : ChoiceKeys()) {
        if (key.since > version)
            break;
        const std::string name = std::string(key.key) + "=";
        if (!(words >> word) || word.compare(0, name.size(), name) != 0 ||
            !key.read(word.substr(name.size()), version, choices))
            return false;
    }
    versionRead = version;
    // A word left over means a key this version does not have, or one given twice, and refuses the
    // line.
    return !(words >> word);
}

std::string Demo::HeaderRule() {
    std::string rule = "the first line must be ";
    // Lists one quoted form for each version, with the keys and values that version knows. The
    // first opens with a bare quote, the middle ones with a comma and the last with "or".
    for (int version = 1; version <= Version; ++version) {
        std::string keys;
        for (const DemoChoiceKey& key : ChoiceKeys())
            if (key.since <= version)
                keys += std::string(" ") + key.key + "=" + key.values(version);
        rule += std::string(version == 1         ? "'"
                            : version == Version ? " or '"
                                                 : ", '") +
                Magic + " " + std::to_string(version) + keys + "'";
    }
    return rule;
}

bool Demo::Parse(const std::string& text, const std::string& name, std::string& error) {
    m_events.clear();
    m_choices = DemoChoices{};
    m_version = Version;
    std::istringstream lines(text);
    std::string line;
    unsigned long lineNumber = 0;
    int version = Version;
    // Ends the parse with the file's name and the current line number, and drops the events read
    // so far so that no half demo is played. The choices and version taken from a good first line
    // stay as they were read.
    auto fail = [&](const std::string& what) {
        error = std::string(Quoted(name, Quoted::NameBytes).c_str()) + ":" + std::to_string(lineNumber) +
                ": " + what;
        m_events.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Lets a file with CRLF line ends read the same; done before the length check, so the '\r'
        // does not count towards the limit.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > MaxLineLength)
            return fail("line too long, more than " + std::to_string(MaxLineLength) + " characters");
        // The header has to be the very first line: this comes before the test for blanks and
        // comments, so neither may stand above it.
        if (lineNumber == 1) {
            DemoChoices choices;
            if (!ParseHeader(line, choices, version))
                return fail("not a demo file: " + HeaderRule());
            m_choices = choices;
            m_version = version;
            continue;
        }
        if (IsBlankOrComment(line))
            continue;
        DemoEvent event;
        std::string what;
        if (!ParseEvent(line, event, what, version))
            return fail(what);
        // Events of the same frame are allowed and keep the order of their lines; only a step back
        // is refused.
        if (!m_events.empty() && event.frame < m_events.back().frame)
            return fail("event for frame " + std::to_string(event.frame) + " comes after frame " +
                        std::to_string(m_events.back().frame) + ": events must be in frame order");
        m_events.push_back(event);
    }
    // Only text with no characters at all gives no line. The number is set to 1 so that the
    // message still points at a line.
    if (lineNumber == 0) {
        lineNumber = 1;
        return fail("empty file: " + HeaderRule());
    }
    return true;
}

// Fills parsed only once the whole line has passed, and otherwise says why in error. It splits the
// line into words, checks how many there are, then the frame, then the kind against the version,
// and last the values of that kind.
bool Demo::ParseEvent(const std::string& line, DemoEvent& parsed, std::string& error, int version) {
    auto refuse = [&](const std::string& what) {
        error = what;
        return false;
    };
    // The numbers are read as C strings, which would end at a NUL.
    if (line.find('\0') != std::string::npos)
        return refuse("a NUL byte, which no event line holds");
    std::istringstream fields(line);
    std::string frameText, kind, first, second, third, extra;
    fields >> frameText >> kind >> first;
    // Names just the kinds that the demo's version has, so an older demo's message does not offer
    // newer ones.
    const auto unknownKind = [&] {
        return std::string("unknown event kind '") + Quoted(kind).c_str() + "', expected key, button" +
               (version >= VersionOfNetwork ? ", move, focus, menu, pad or match"
                : version >= VersionOfPads  ? ", move, focus, menu or pad"
                : version >= VersionOfMenu  ? ", move, focus or menu"
                : version >= VersionOfFocus ? ", move or focus"
                                            : " or move");
    };
    // Must come before the branch below, which would otherwise take the line apart in a version
    // that has no match lines.
    if (kind == "match" && version < VersionOfNetwork)
        return refuse(unknownKind());
    if (kind == "match") {
        // An end's match input: the event line it would be on its own machine, after
        // the end, which only a player's input of the match's kinds can be.
        if (first != "0" && first != "1")
            return refuse(std::string("a match line's end is 0 or 1, not '") + Quoted(first).c_str() + "'");
        // Takes the rest of the line after the end's number and puts the frame back in front: "120
        // match 1 key 65 1" leaves " key 65 1", which is parsed again as "120 key 65 1" and then
        // given side 1.
        std::string rest;
        std::getline(fields, rest);
        DemoEvent event;
        // The inner call has already put its reason in error. Each level strips two words from the
        // line, so the length limit on lines that Parse applies bounds the depth.
        if (!ParseEvent(frameText + rest, event, error, version))
            return false;
        const InputEvent::Kind of = event.event.kind;
        // side is set only at the end of this branch, so 0 or more here means that the inner line
        // was a match line too.
        if (event.side >= 0)
            return refuse("a match line inside a match line");
        if (of != InputEvent::Kind::Key && of != InputEvent::Kind::Button && of != InputEvent::Kind::Menu &&
            of != InputEvent::Kind::Pad)
            return refuse(std::string("a match line holds a key, button, menu or pad event, not ") +
                          KindName(of));
        event.side = first == "1" ? 1 : 0;
        parsed = event;
        return true;
    }
    // A focus change holds one value, a menu's input one word, or two for a pick, and a
    // controller's three; every other event two values.
    const bool focus = kind == "focus";
    const bool menu = kind == "menu";
    const bool pad = kind == "pad";
    const bool pick = menu && first == MenuCommandName(MenuCommand::Pick);
    // A word the kind does not need is left unread on purpose, so that the read into extra finds
    // it: in "5 focus 1 0" the "0" ends up there and the line is refused.
    if ((!focus && !menu) || pick)
        fields >> second;
    if (pad)
        fields >> third;
    if (fields >> extra)
        return refuse(std::string("too many fields, expected '") + LineFormat(kind) + "'");
    // A line cut short, as the last line of a demo whose writer died can be.
    const std::string& last = pad ? third : (focus || (menu && !pick)) ? first : second;
    // Words fill from left to right, so it is enough to look at the last one the kind needs: "12
    // key 65" leaves second empty.
    if (last.empty())
        return refuse(std::string("line ends early, expected '") + LineFormat(kind) + "'");
    DemoEvent event;
    if (!ParseFrame(frameText.c_str(), event.frame))
        return refuse(std::string("bad frame number '") + Quoted(frameText).c_str() +
                      "', expected a whole number from 0 to " + std::to_string(MaxFrame));
    // A kind that came later than the demo's version falls through to the final else and is
    // refused just as an unknown word is.
    if (kind == "key")
        event.event.kind = InputEvent::Kind::Key;
    else if (kind == "button")
        event.event.kind = InputEvent::Kind::Button;
    else if (kind == "move")
        event.event.kind = InputEvent::Kind::Move;
    else if (focus && version >= VersionOfFocus)
        event.event.kind = InputEvent::Kind::Focus;
    else if (menu && version >= VersionOfMenu)
        event.event.kind = InputEvent::Kind::Menu;
    else if (pad && version >= VersionOfPads)
        event.event.kind = InputEvent::Kind::Pad;
    else
        return refuse(unknownKind());
    if (pad) {
        // Written exactly so: the slot and the flag one digit each, the button its word.
        int slot = -1;
        // Compares text, not numbers, so "01" is no slot.
        for (int i = 0; i < PadSlots; ++i)
            if (first == std::to_string(i))
                slot = i;
        if (slot < 0)
            return refuse("a controller's slot is 0 to " + std::to_string(PadSlots - 1) + ", not '" +
                          Quoted(first).c_str() + "'");
        const int button = MenuWordIndex(PadButtonWords, second.c_str());
        if (button < 0)
            return refuse("a controller's button is " + WordsListed(PadButtonWords) + ", not '" +
                          Quoted(second).c_str() + "'");
        if (third != "0" && third != "1")
            return refuse(std::string("the down flag must be 1 or 0, not ") + Quoted(third).c_str());
        // A pad event keeps the slot in a, the button's index in the word table in b and the down
        // flag in c; EventLine reads them back from there.
        event.event.a = slot;
        event.event.b = button;
        event.event.c = third == "1" ? 1 : 0;
        parsed = event;
        return true;
    }
    if (menu) {
        const int command = MenuWordIndex(MenuCommandWords, first.c_str());
        if (command < 0)
            return refuse("a menu's input is " + WordsListed(MenuCommandWords) + ", not '" +
                          Quoted(first).c_str() + "'");
        // Commands other than a pick carry no item; they get 0, which also passes the check below.
        const int item = pick ? MenuWordIndex(MenuItemWords, second.c_str()) : 0;
        if (item < 0)
            return refuse("a menu's item is " + WordsListed(MenuItemWords) + ", not '" +
                          Quoted(second).c_str() + "'");
        event.event.a = command;
        event.event.b = item;
        parsed = event;
        return true;
    }
    if (focus) {
        if (first != "0" && first != "1")
            return refuse(std::string("a focus change is 1 or 0, not '") + Quoted(first).c_str() + "'");
        event.event.a = first == "1" ? 1 : 0;
        parsed = event;
        return true;
    }
    // Only key, button and move lines get this far, each with two numbers.
    if (!ParseInt(first, event.event.a))
        return refuse(NotAWholeNumber(first, kind));
    if (!ParseInt(second, event.event.b))
        return refuse(NotAWholeNumber(second, kind));
    // For a move the second number is a coordinate, so any int will do; for a key or button it is
    // the down flag.
    if (event.event.kind != InputEvent::Kind::Move && event.event.b != 0 && event.event.b != 1)
        return refuse(std::string("the down flag must be 1 or 0, not ") + Quoted(second).c_str());
    parsed = event;
    return true;
}

bool Demo::ParseFrame(const char* text, unsigned long& value) {
    // strtoull takes a minus sign and wraps, so with 64 bits "-18446744073709551615" would read as
    // 1. Asking for a digit first refuses that, and also a plus sign, a leading space and an empty
    // string.
    if (*text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    // The limit is checked in the wider type, before the cast, as unsigned long has 32 bits on
    // some platforms and would cut a large number short.
    if (errno != 0 || *end != '\0' || parsed > MaxFrame)
        return false;
    value = static_cast<unsigned long>(parsed);
    return true;
}

// The reverse of ParseEvent, without a line end. A negative side writes a plain line; frame 120,
// side 1 and a key event with a 65 and b 1 give "120 match 1 key 65 1".
std::string Demo::EventLine(unsigned long frame, const InputEvent& event, int side) {
    std::string line = std::to_string(frame) + " " +
                       (side >= 0 ? "match " + std::to_string(side) + " " : "") + KindName(event.kind) + " ";
    switch (event.kind) {
    case InputEvent::Kind::Focus:
        return line + std::to_string(event.a);
    case InputEvent::Kind::Pad:
        // b indexes the word table without a check, so it has to be an index such as ParseEvent
        // stores.
        return line + std::to_string(event.a) + " " + PadButtonWords[event.b] + " " + std::to_string(event.c);
    case InputEvent::Kind::Menu: {
        const MenuCommand command = static_cast<MenuCommand>(event.a);
        line += MenuCommandName(command);
        // Only a pick is followed by its item, since ParseEvent refuses a further word after any
        // other command.
        return command == MenuCommand::Pick ? line + " " + MenuItemName(static_cast<MenuItem>(event.b))
                                            : line;
    }
    default:
        // Key, button and move events all hold two plain numbers.
        return line + std::to_string(event.a) + " " + std::to_string(event.b);
    }
}

// These are the words ParseEvent compares against, so a change here without one there makes
// written demos unreadable.
const char* Demo::KindName(InputEvent::Kind kind) {
    switch (kind) {
    case InputEvent::Kind::Key:
        return "key";
    case InputEvent::Kind::Button:
        return "button";
    case InputEvent::Kind::Move:
        return "move";
    case InputEvent::Kind::Focus:
        return "focus";
    case InputEvent::Kind::Menu:
        return "menu";
    case InputEvent::Kind::Pad:
        return "pad";
    }
    // Reached only by a value that is none of the kinds above.
    return "?";
}
