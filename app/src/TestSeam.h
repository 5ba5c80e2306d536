// The program's test seam, for tests that run it from outside and may kill it at any moment: with
// the environment variable SOLVANE_TEST_SEAM naming a file, EaselTool answers every recovery offer
// with Recover and logs it there ("offer TEXT"), logs the SHA-256 of each recovery copy just before
// the copy is put in place ("copy HEX"), writes "ready" once its project is open, and from then on
// inserts a light every 50 milliseconds, as Insert > Light does.
#pragma once

class AuthoringApp;

void StartTestSeam(AuthoringApp& app);
