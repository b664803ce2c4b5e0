' POST: a name with a comma, quotes, a script tag and a line break.
Sub CaseRequest()
    SubmitExam HostileName(), "A", "C", "ABD"
End Sub

Sub CaseChecks()
    HostCheck "name shown encoded", HostShows("<p>Thank you, " & HostileNameShown() & ".</p>")
    HostCheck "no script tag", Not HostShows("<script>")
    HostCheck "score", HostShows("Your score: 3 of 3 correct (100.0%).")
    HostCheck "one row written", HostWrites = 1
End Sub
