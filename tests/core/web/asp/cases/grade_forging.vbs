' POST: a name that looks like the rest of a row and a second row.
Sub CaseRequest()
    SubmitExam ForgingName(), "B", "A", ""
End Sub

Sub CaseChecks()
    HostCheck "score", HostShows("Your score: 0 of 3 correct (0.0%).")
    HostCheck "one row written", HostWrites = 1
End Sub
