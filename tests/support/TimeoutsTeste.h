// Time-outs for the tests that are about one.
#pragma once

namespace teste {

// Every test starts with the program's own (nominal) time-outs, which a loaded machine does
// not reach. A test about time-outs, whose device stays silent on purpose, calls this: every
// time-out armed from then on lasts `ms` (never more than its nominal value), so the test
// stays fast. A device that does answer must then answer within `ms`, even on a loaded
// machine: keep it generous where the test also expects replies.
void TimeoutsCurtos(int ms = 200);
// Back to the program's own time-outs, for the part of a test that expects replies again.
void TimeoutsNominais();

} // namespace teste
