' POST while the results file cannot be written: the score is still shown, the lock released.
Sub CaseRequest()
    HostFailWrites = True
    SubmitExam "Ann Lee", "A", "C", "ABD"
End Sub

Sub CaseChecks()
    HostCheck "score", HostShows("Your score: 3 of 3 correct (100.0%).")
    HostCheck "says it was not recorded", HostShows("Your result could not be recorded on the server.")
    HostCheck "lock released", Application.Balanced
End Sub
