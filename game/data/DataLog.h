// The game's log of its data files: timing lines and problems found in the files. Both go to the
// engine log; problems are also kept in a list that tests read.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Plumo {

void GameLog(const std::string& line);
// A problem of a data file, as "<file>: <key path>: <what>".
void ReportDataProblem(const std::string& text);
// The problems reported since the last call, oldest first; empties the list.
std::vector<std::string> TakeDataProblems();
// Also hands every log line to the sink (tests); an empty sink removes it.
void SetGameLogSink(std::function<void(const std::string&)> sink);

}  // namespace Plumo
