#pragma once
// The records of a show.

#include "corvano/show/model_class.hpp"
#include "corvano/show/model_entry.hpp"
#include "corvano/show/model_event.hpp"
#include "corvano/show/model_judging.hpp"
#include "corvano/show/model_options.hpp"
