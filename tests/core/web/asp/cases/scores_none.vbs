' POST scores with the right password before anyone submitted.
Sub CaseRequest()
    AskScores "secret"
End Sub

Sub CaseChecks()
    HostCheck "accepted", Not HostShows("The password is not correct.")
    HostCheck "says there is none", HostShows("No results have been recorded for this exam yet.")
End Sub
