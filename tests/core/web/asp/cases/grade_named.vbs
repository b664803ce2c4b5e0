' POST: every answer right, by the student CaseName. With CaseTag set, the run is one of several
' started side by side: it waits until the test lets them all go at once.
Sub CaseRequest()
    If CaseTag <> "" Then HostAwaitStart CaseTag
    SubmitExam CaseName, "A", "C", "ABD"
End Sub

Sub CaseChecks()
    HostCheck "score", HostShows("Your score: 3 of 3 correct (100.0%).")
    HostCheck "recorded", Not HostShows("could not be recorded")
    HostCheck "one row written", HostWrites = 1
    HostCheck "written under the lock", HostUnlockedWrites = 0
    HostCheck "lock released", Application.Balanced
End Sub
