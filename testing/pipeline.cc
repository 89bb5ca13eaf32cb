/*
 * Runs steps between an input stream and an output stream in memory, then returns their status
 * with the bytes written.
 */
#include "pipeline.h"

#include <cstdlib>

#include "keysort.h"
#include "memory_streams.h"

int sort_as_main_does(std::FILE* input, std::FILE* output) {
  return sort_keywords_file(input, PIPELINE_FILE_NAME, output);
}

pipeline_run run_on_stream(std::FILE* input, const pipeline_steps& steps) {
  const output_stream output = open_output();
  if (!input || !output.stream) std::abort();
  pipeline_run run;
  run.status = steps(input, output.stream);
  // The output can be read only by closing it, so this comes after the steps.
  run.output = close_output(output);
  return run;
}

pipeline_run run_pipeline(std::string_view input, const pipeline_steps& steps) {
  return run_on_stream(open_input(input), steps);
}
