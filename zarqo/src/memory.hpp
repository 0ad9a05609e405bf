// What a task's stores hold, and whether they agree.
#pragma once

#include <cstdint>

namespace zarqo {

struct task;

// An estimate of the bytes the task's stores hold, from their sizes.
int64_t task_bytes(const task& t);
// Throws ZRQ_RES_ERR_STORE naming the first store that disagrees with the
// task's counts or with itself.
void check_stores(const task& t);
// For the test hook: breaks the agreement of one store with its count.
void damage_stores(task& t);

}  // namespace zarqo
