#pragma once

#include "CommandLine.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert tasks MEETING OUTDIR: the task requests that "Assign Task" sends for every unfinished
// action item, one per assignee, written as task.ics and task.eml, task-2.ics and task-2.eml, ...
class TasksCommand
{
public:
    static Result Run(const CommandLine& line);
};
} // namespace quorvane
