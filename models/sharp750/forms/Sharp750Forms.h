#pragma once

namespace ecr {

// Registers the 750's maintenance forms, detail forms and print layouts by
// their class names (idempotent; calls RegisterSharp750 first).
void RegisterSharp750Forms();

// The families' forms, each defined in its family's source.
void RegisterSharp750SystemForms();
void RegisterSharp750ReportsForms();
void RegisterSharp750DeptsForms();
void RegisterSharp750TextsForms();
void RegisterSharp750PluListsForms();
void RegisterSharp750KeysForms();
void RegisterSharp750PluForms();
void RegisterSharp750PrintoutsForms();

} // namespace ecr
