' POST on the exam of two Multiple Answer questions, the first without a correct response and
' the second with B and D: the boxes in CaseTicks (one text of letters per question) are
' ticked; CaseRight and CaseMissed are the score and the missed list the practice page gives.
Sub CaseRequest()
    Dim i, k, letter
    HostPost
    HostField "exam_mode", "grade"
    HostField "exam_id", HostExamId
    HostField "exam_name", "Tess"
    For i = 0 To UBound(CaseTicks)
        For k = 1 To Len(CaseTicks(i))
            letter = Mid(CaseTicks(i), k, 1)
            HostField "q" & i & "_" & letter, letter
        Next
    Next
End Sub

Sub CaseChecks()
    HostCheck "score", HostShows("Your score: " & CaseRight & " of 2 correct")
    If CaseMissed = "" Then
        HostCheck "nothing missed", Not HostShows("answered incorrectly")
    Else
        HostCheck "missed questions", HostShows("Questions answered incorrectly: " & CaseMissed & "</p>")
    End If
    HostCheck "one row written", HostWrites = 1
End Sub
