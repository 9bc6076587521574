// Runs one of the build's tools to its end: its output, standard error
// included, and its exit status.
#ifndef QUORVATH_TESTS_TOOLRUN_H
#define QUORVATH_TESTS_TOOLRUN_H

#include <optional>
#include <string>
#include <vector>

#include "support/engine_process.h"

struct ToolRun {
  std::string output;
  std::optional<int> status;
};

// Generous: only a hung tool may fail a test.
inline ToolRun runTool(const std::string& path, const std::vector<std::string>& args) {
  const int kTimeoutMs = waitMs(120000);
  EngineProcess tool(path, args, EngineProcess::Stderr::Merge);
  tool.closeInput();
  ToolRun run;
  tool.readToEof(kTimeoutMs);
  run.output = tool.transcriptText();
  run.status = tool.waitExit(kTimeoutMs);
  return run;
}

#endif
