// Everything a kernel file includes.
#pragma once

#include "kernel.hpp"
#include "results.hpp"
#include "scratch.hpp"
#include "slots.hpp"
#include "views.hpp"
#include "wrap.hpp"
