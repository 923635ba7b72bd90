#pragma once
// How many threads the work of this process can keep busy: the processors it may run on (its
// affinity, which taskset or a container narrows), not all the machine's. At least 1.
unsigned UsableCores();
