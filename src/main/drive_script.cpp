/*
 * Turns the text of a drive script into a list of commands. ParseDriveScript cuts the text at
 * newlines and hands each piece to ParseDriveLine, which splits it into words, branches on the
 * first one and leaves the longer forms to a helper that fills in the command. A failure in a
 * helper passes up with its message unchanged and gets its line number in ParseDriveScript, so a
 * direct caller of ParseDriveLine sees the bare message. No state is kept from one line to the
 * next.
 */
#include "main/drive_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>

#include "main/command_line.h"

namespace gridlot {

namespace {

constexpr double kLongestWaitSeconds = 600;             // one line; a longer wait is a typo
// The product is 3153600000, more than a 32-bit int holds; the leading 100.0 makes the whole
// multiplication run in double.
constexpr double kLongestClockSeconds = 100.0 * 365 * 86400;

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    const size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
    // Trailing blanks leave start at the end of the text; without this test they would add an
    // empty word, and callers rely on words[0].front() being there.
    if (at > start) words.emplace_back(text.substr(start, at - start));
  }
  return words;
}

std::optional<double> ParseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno when the number is out of range but does not clear it on success, so an
  // older error would reject a good number.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // The end test refuses trailing characters: "1.5s" stops at the s. strtod also accepts "inf" and
  // "nan", and a NaN would slip through the caller's range comparisons, so both are dropped here.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsName(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!letter) return false;
  }
  return true;
}

std::optional<Direction> ParseDirection(const std::string& text) {
  for (Direction direction : {Direction::left, Direction::right, Direction::up, Direction::down}) {
    if (text == DirectionName(direction)) return direction;
  }
  return std::nullopt;
}

Failure Expect(const std::string& command, const std::string& form) {
  return Failure{command + " needs " + form};
}

Result<DriveCommand> ParseSecondsCommand(DriveCommand command, const std::vector<std::string>& words,
                                         double longest) {
  // The cast to int64_t prints the limit as a whole number; the clock limit would not fit an int.
  const std::string form = "a number of seconds from 0 to " + std::to_string(int64_t(longest)) + ", like " +
                           words[0] + " 1.5";
  if (words.size() != 2) return Expect(words[0], form);
  std::optional<double> seconds = ParseSeconds(words[1]);
  if (!seconds || *seconds < 0 || *seconds > longest) return Failure{words[0] + " needs " + form + ": '" + words[1] + "'"};
  command.seconds = *seconds;
  return command;
}

// NAME, NAME#K or POPUP/NAME (and POPUP/NAME#K).
Result<DriveCommand> ParseTap(DriveCommand command, const std::vector<std::string>& words) {
  const std::string form = "the name of a widget: NAME, NAME#K or POPUP/NAME";
  if (words.size() != 2) return Expect("tap", form);
  std::string target = words[1];
  const std::string bad = "tap needs " + form + " (letters, digits and _; K from 0): '" + target + "'";
  // The popup is split off before the index: "A/B#2" gives popup "A", then "B#2" gives index 2 and
  // name "B". A second slash stays in the target and fails IsName.
  if (const size_t slash = target.find('/'); slash != std::string::npos) {
    command.popup = target.substr(0, slash);
    target = target.substr(slash + 1);
    // An empty popup means no popup was asked for, so "/B" must fail here instead of passing as
    // plain "B".
    if (!IsName(command.popup)) return Failure{bad};
  }
  if (const size_t hash = target.find('#'); hash != std::string::npos) {
    if (!ParseInt(target.substr(hash + 1), command.index) || command.index < 0) return Failure{bad};
    target = target.substr(0, hash);
  }
  if (!IsName(target)) return Failure{bad};
  command.name = target;
  return command;
}

Result<DriveCommand> ParseSwipe(DriveCommand command, const std::vector<std::string>& words) {
  const std::string form = "X,Y:DIR with whole numbers and left, right, up or down, like swipe 2,5:up";
  if (words.size() != 2) return Expect("swipe", form);
  const std::string& text = words[1];
  const size_t comma = text.find(',');
  const size_t colon = text.find(':');
  const Failure bad{"swipe needs " + form + ": '" + text + "'"};
  // With the colon before the comma, the unsigned length colon - comma - 1 below would wrap to a
  // huge value. For "2,5:up" the comma is at 1 and the colon at 3, which gives "2", "5" and "up".
  if (comma == std::string::npos || colon == std::string::npos || colon < comma) return bad;
  if (!ParseInt(text.substr(0, comma), command.cell.x) ||
      !ParseInt(text.substr(comma + 1, colon - comma - 1), command.cell.y))
    return bad;
  std::optional<Direction> direction = ParseDirection(text.substr(colon + 1));
  if (!direction) return bad;
  command.direction = *direction;
  return command;
}

}  // namespace

std::string DriveLineError(int line, std::string_view message) {
  return "line " + std::to_string(line) + ": " + std::string(message);
}

Result<std::optional<DriveCommand>> ParseDriveLine(std::string_view text, int line) {
  // The script is cut at '\n' alone, so a file with CRLF line ends would otherwise keep '\r' on
  // its last word.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const std::vector<std::string> words = Words(text);
  // A '#' counts as a comment only at the start of the first word; "tap a # b" is four words and
  // fails.
  if (words.empty() || words[0].front() == '#') return std::optional<DriveCommand>{};
  DriveCommand command;
  command.line = line;
  const std::string& verb = words[0];
  const auto bare = [&](DriveCommand::Kind kind) -> Result<std::optional<DriveCommand>> {
    if (words.size() != 1) return Failure{verb + " takes nothing after it"};
    command.kind = kind;
    return std::optional<DriveCommand>(command);
  };
  // Lifts a helper's command into the optional that this function returns, where an empty optional
  // means a line without a command.
  const auto wrap = [](Result<DriveCommand> parsed) -> Result<std::optional<DriveCommand>> {
    if (!parsed) return Failure{parsed.ErrorMessage()};
    return std::optional<DriveCommand>(std::move(parsed).Value());
  };
  if (verb == "wait") {
    // Set before the call because the helper takes the command by value and returns the filled
    // copy.
    command.kind = DriveCommand::Kind::Wait;
    return wrap(ParseSecondsCommand(command, words, kLongestWaitSeconds));
  }
  if (verb == "clock") {
    command.kind = DriveCommand::Kind::Clock;
    return wrap(ParseSecondsCommand(command, words, kLongestClockSeconds));
  }
  if (verb == "settle") return bare(DriveCommand::Kind::Settle);
  if (verb == "win") return bare(DriveCommand::Kind::Win);
  if (verb == "back") return bare(DriveCommand::Kind::Back);
  if (verb == "state") return bare(DriveCommand::Kind::State);
  if (verb == "tap") {
    command.kind = DriveCommand::Kind::Tap;
    return wrap(ParseTap(command, words));
  }
  if (verb == "swipe") {
    command.kind = DriveCommand::Kind::Swipe;
    return wrap(ParseSwipe(command, words));
  }
  if (verb == "close") {
    if (words.size() != 2 || !IsName(words[1])) return Failure{"close needs the class of a popup, like close PopupWinController"};
    command.kind = DriveCommand::Kind::Close;
    command.popup = words[1];
    return std::optional<DriveCommand>(command);
  }
  if (verb == "set") {
    // The value stays text and cannot contain blanks; the field name and value are judged when the
    // command runs.
    if (words.size() != 3 || words[1].empty())
      return Failure{"set needs a field of the player record and a value, like set coin 5000"};
    command.kind = DriveCommand::Kind::Set;
    command.name = words[1];
    command.value = words[2];
    return std::optional<DriveCommand>(command);
  }
  if (verb == "shot") {
    if (words.size() != 2) return Failure{"shot needs the name of a PNG file, like shot home.png"};
    command.kind = DriveCommand::Kind::Shot;
    command.name = words[1];
    return std::optional<DriveCommand>(command);
  }
  return Failure{"unknown command '" + verb +
                 "' (wait, settle, tap, swipe, win, back, close, set, clock, shot or state)"};
}

Result<std::vector<DriveCommand>> ParseDriveScript(std::string_view text) {
  std::vector<DriveCommand> commands;
  int line = 0;
  size_t at = 0;
  while (at <= text.size()) {
    // Without a further newline find gives npos, which min turns into the end of the text.
    const size_t end = std::min(text.find('\n', at), text.size());
    ++line;
    Result<std::optional<DriveCommand>> parsed = ParseDriveLine(text.substr(at, end - at), line);
    if (!parsed) return Failure{DriveLineError(line, parsed.ErrorMessage())};
    // Blank and comment lines add no command but were counted above, so reported numbers match the
    // script.
    if (parsed.Value()) commands.push_back(*parsed.Value());
    // Ends after the last line. Text ending in a newline gets one more round with an empty line,
    // which adds nothing.
    if (end == text.size()) break;
    at = end + 1;
  }
  return commands;
}

}  // namespace gridlot
